// The reader of Windows shortcuts: the parts a shortcut keeps, in Unicode
// and code page 932, and damaged or cut files.
#include "platform/icons/shell_link.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/shell_link_fixtures.h"

namespace qx {
namespace {

using testing::MakeShellLink;
using testing::SetU16;
using testing::SetU32;
using testing::ShellLinkPlan;

// Parts left out stay empty, and ExpectParts compares them as well, so a part that turns up
// unasked fails the case. kFull fills the fields by position, so their order matters.
struct Expected {
  QString target, environmentTarget, name, relativePath, workingDir, arguments, iconLocation;
  int iconIndex = 0;
};

// The ASSERT keeps the lines below from reading an empty optional. It returns from this helper
// alone, so a calling loop goes on to its next case.
void ExpectParts(const std::optional<ShellLink>& link, const Expected& expected) {
  ASSERT_TRUE(link);
  EXPECT_EQ(link->target, expected.target);
  EXPECT_EQ(link->environmentTarget, expected.environmentTarget);
  EXPECT_EQ(link->name, expected.name);
  EXPECT_EQ(link->relativePath, expected.relativePath);
  EXPECT_EQ(link->workingDir, expected.workingDir);
  EXPECT_EQ(link->arguments, expected.arguments);
  EXPECT_EQ(link->iconLocation, expected.iconLocation);
  EXPECT_EQ(link->iconIndex, expected.iconIndex);
}

// Lets an entry of a case table set the few fields it needs in place, on top of the empty
// defaults.
Expected With(const std::function<void(Expected&)>& fill) {
  Expected expected;
  fill(expected);
  return expected;
}

// `unicode` governs the string data alone. The link information keeps its code page form in both
// variants, because unicodeLinkInfo stays false; a test that wants the Unicode offsets sets it
// afterwards.
ShellLinkPlan Full(bool unicode) {
  ShellLinkPlan plan;
  plan.unicode = unicode;
  // 表 and ソ end in the byte of a backslash in code page 932.
  plan.localPath = u"C:\\仕事\\表計算ソフト.exe"_qs;
  plan.name = u"見積書を開く"_qs;
  plan.relativePath = u"..\\仕事\\表計算ソフト.exe"_qs;
  plan.workingDir = u"D:\\仕事"_qs;
  plan.arguments = u"/n \"D:\\仕事\\見積書.xls\""_qs;
  plan.iconLocation = u"C:\\WINDOWS\\SYSTEM\\SHELL32.DLL"_qs;
  plan.iconIndex = 21;
  return plan;
}

// The same values as in Full, and the result wanted for both encodings. The empty second field is
// environmentTarget, as Full plans no environment block.
const Expected kFull{u"C:\\仕事\\表計算ソフト.exe"_qs,
                     {},
                     u"見積書を開く"_qs,
                     u"..\\仕事\\表計算ソフト.exe"_qs,
                     u"D:\\仕事"_qs,
                     u"/n \"D:\\仕事\\見積書.xls\""_qs,
                     u"C:\\WINDOWS\\SYSTEM\\SHELL32.DLL"_qs,
                     21};

TEST(ShellLink, ReadsEveryPartOfUnicodeAndCodePageShortcuts) {
  struct Case {
    const char* what;
    ShellLinkPlan plan;
    Expected expected;
  };
  // Writes the local path twice, in code page 932 and in UTF-16, with the longer header of 0x24
  // bytes that has room for the two extra offsets.
  ShellLinkPlan unicodeInfo = Full(true);
  unicodeInfo.unicodeLinkInfo = true;
  ShellLinkPlan noIdList = Full(false);
  noIdList.idList = false;
  ShellLinkPlan bare;  // no target, no icon: only a relative path
  bare.relativePath = u".\\notepad.exe"_qs;
  ShellLinkPlan share;
  share.share = u"\\\\server\\共有"_qs;
  share.suffix = u"道具\\tool.exe"_qs;
  // With a drive letter the target starts at the letter instead of the share: "Z:" and the suffix
  // give Z:\道具\tool.exe. Neither "Z:" nor the share ends in a backslash, so joining has to add
  // one.
  ShellLinkPlan mapped = share;
  mapped.shareDrive = u"Z:"_qs;
  ShellLinkPlan suffixed;
  // This base does end in a backslash, so here joining must not add a second one.
  suffixed.localPath = u"C:\\Program Files\\"_qs;
  suffixed.suffix = u"App\\app.exe"_qs;
  // The fixture stores it as the unsigned value 0xFFFFFF9B, so the reader has to take the field as
  // signed to get -101 back.
  suffixed.iconIndex = -101;  // a resource number
  ShellLinkPlan environment;
  environment.localPath = u"C:\\WINDOWS\\NOTEPAD.EXE"_qs;
  environment.environmentTarget = u"%windir%\\notepad.exe"_qs;
  environment.iconLocation = u"C:\\WINDOWS\\NOTEPAD.EXE"_qs;
  // Differs from iconLocation on purpose of the case: the block's path must replace the string.
  // The environment target, in contrast, is reported beside the plain target and replaces nothing.
  environment.environmentIcon = u"%SystemRoot%\\system32\\shell32.dll"_qs;
  environment.iconIndex = 2;

  const std::vector<Case> cases = {
      {"unicode", Full(true), kFull},
      {"code page 932", Full(false), kFull},
      {"unicode link information", unicodeInfo, kFull},
      {"no item id list", noIdList, kFull},
      {"neither target nor icon", bare,
       With([](Expected& e) { e.relativePath = u".\\notepad.exe"_qs; })},
      {"network share", share,
       With([](Expected& e) { e.target = u"\\\\server\\共有\\道具\\tool.exe"_qs; })},
      {"mapped network drive", mapped,
       With([](Expected& e) { e.target = u"Z:\\道具\\tool.exe"_qs; })},
      {"base and suffix", suffixed, With([](Expected& e) {
         e.target = u"C:\\Program Files\\App\\app.exe"_qs;
         e.iconIndex = -101;
       })},
      {"environment blocks", environment, With([](Expected& e) {
         e.target = u"C:\\WINDOWS\\NOTEPAD.EXE"_qs;
         e.environmentTarget = u"%windir%\\notepad.exe"_qs;
         e.iconLocation = u"%SystemRoot%\\system32\\shell32.dll"_qs;
         e.iconIndex = 2;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray bytes = MakeShellLink(c.plan);
    EXPECT_TRUE(LooksLikeShellLink(bytes));
    ExpectParts(ReadShellLink(bytes), c.expected);
  }
}

TEST(ShellLink, ACutShortcutGivesNothingUntilItsExtraData) {
  ShellLinkPlan plan = Full(true);
  plan.environmentIcon = u"%SystemRoot%\\system32\\shell32.dll"_qs;
  const QByteArray whole = MakeShellLink(plan);
  // The extra data: the icon block, an unknown block and the terminal block.
  const qsizetype extra = whole.size() - 0x314 - 16 - 4;
  // At `extra` bytes the header, the item list, the link information and the strings are just
  // complete, so a single byte less must give no result at all. The tail left out is 788 + 16 + 4
  // = 808 bytes.
  for (qsizetype cut = 0; cut < extra; ++cut) {
    ASSERT_FALSE(ReadShellLink(whole.left(cut))) << cut;
  }
  // Without its blocks the shortcut keeps the icon of its strings.
  for (qsizetype cut = extra; cut < extra + 0x314; cut += 97) {
    // The cuts keep 0, 97, 194 and so on up to 776 of the icon block's 788 bytes. An incomplete
    // block is passed over and does not spoil the parts already read.
    ExpectParts(ReadShellLink(whole.left(cut)), kFull);
  }
  Expected withBlock = kFull;
  withBlock.iconLocation = u"%SystemRoot%\\system32\\shell32.dll"_qs;
  ExpectParts(ReadShellLink(whole), withBlock);
  // Drops the four bytes of the terminal block: a file that ends without it still reads in full,
  // icon block included.
  ExpectParts(ReadShellLink(whole.left(whole.size() - 4)), withBlock);
}

// Reads four bytes, lowest first, by starting at the highest: 4C 00 00 00 gives 0x4C. The cast to
// unsigned char keeps bytes from 0x80 up from turning negative. Four bytes must exist from `at`.
qsizetype InfoSize(const QByteArray& bytes, qsizetype at) {
  std::uint32_t size = 0;
  for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<qsizetype>(size);
}

TEST(ShellLink, DamagedShortcutsGiveNothing) {
  const QByteArray good = MakeShellLink(Full(true));
  // The fixed header is 0x4C = 76 bytes long and the item list follows it directly.
  const qsizetype idList = 0x4C;
  // Skips the list's two length bytes and its content. The fixture's list holds 47 bytes, so the
  // link information starts at 76 + 2 + 47 = 125.
  const qsizetype linkInfo = idList + 2 +
                             (static_cast<unsigned char>(good[idList]) |
                              static_cast<unsigned char>(good[idList + 1]) << 8);
  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
  };
  // A case harms one field of a good file. Byte 19 is the last of the class id; an item of size 1
  // could not even hold its own two size bytes; linkInfo + 16 is the base path's offset. The last
  // byte of the link information is the zero that ends the suffix, and right after it comes the
  // length of the first string.
  const std::vector<Case> cases = {
      {"header size", [](QByteArray& b) { SetU32(b, 0, 0x4D); }},
      {"class id", [](QByteArray& b) { b[19] = 0x47; }},
      {"item list past the end", [&](QByteArray& b) { SetU16(b, idList, 0xFFF0); }},
      {"item of size one", [&](QByteArray& b) { SetU16(b, idList + 2, 1); }},
      {"item past its list", [&](QByteArray& b) { SetU16(b, idList + 2, 0x400); }},
      {"link information past the end", [&](QByteArray& b) { SetU32(b, linkInfo, 0x7FFFFFFF); }},
      {"link information header too small", [&](QByteArray& b) { SetU32(b, linkInfo + 4, 8); }},
      {"base path offset outside", [&](QByteArray& b) { SetU32(b, linkInfo + 16, 0x10000); }},
      {"paths without their end",
       [&](QByteArray& b) { b[linkInfo + InfoSize(b, linkInfo) - 1] = 'x'; }},
      {"string past the end",
       [&](QByteArray& b) { SetU16(b, linkInfo + InfoSize(b, linkInfo), 0xFFFF); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for the case, so damage does not add up.
    QByteArray bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(ReadShellLink(bytes));
  }
  // The padding alone is as long as the limit, so the sum exceeds it whatever the size of the good
  // part.
  EXPECT_FALSE(ReadShellLink(good + QByteArray(kMaxShellLinkBytes, '\0')));
  EXPECT_FALSE(LooksLikeShellLink("MZ"));
}

TEST(ShellLink, VariablesOfItsPathsBecomeTheFoldersOfAWinePrefix) {
  // Names match without regard to case, and the second argument of the call supplies the user's
  // folder. Replacement is plain text: "%SystemDrive%\%SystemRoot%" becomes "C:\C:\windows", with
  // no attempt to make a sensible path. An unknown name does not stop a known one after it from
  // being replaced.
  const std::vector<std::pair<QString, QString>> cases = {
      {u"%SystemRoot%\\system32\\shell32.dll"_qs, u"C:\\windows\\system32\\shell32.dll"_qs},
      {u"%WINDIR%\\notepad.exe"_qs, u"C:\\windows\\notepad.exe"_qs},
      {u"%ProgramFiles(x86)%\\App\\a.exe"_qs, u"C:\\Program Files (x86)\\App\\a.exe"_qs},
      {u"%USERPROFILE%\\Desktop"_qs, u"C:\\users\\taro\\Desktop"_qs},
      {u"%AppData%\\x"_qs, u"C:\\users\\taro\\AppData\\Roaming\\x"_qs},
      {u"%SystemDrive%\\%SystemRoot%"_qs, u"C:\\C:\\windows"_qs},
      // Unknown names, a lone "%" and a name that ends the text stay.
      {u"%NOSUCH%\\%SystemRoot%"_qs, u"%NOSUCH%\\C:\\windows"_qs},
      {u"100%\\a"_qs, u"100%\\a"_qs},
      {u"C:\\a%%b"_qs, u"C:\\a%%b"_qs},
      {u"D:\\仕事\\見積書.xls"_qs, u"D:\\仕事\\見積書.xls"_qs},
  };
  for (const auto& [path, expanded] : cases) {
    EXPECT_EQ(ExpandShellLinkVariables(path, u"taro"_qs), expanded) << path.toStdString();
  }
}

}  // namespace
}  // namespace qx
