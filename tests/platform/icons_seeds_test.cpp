// Writes the seed inputs of the icon fuzzers (fuzz/corpus/fuzz_ico, fuzz_pe,
// fuzz_desktop_entry, fuzz_shell_link) when QX_WRITE_ICON_SEEDS names the corpus folder:
//   QX_WRITE_ICON_SEEDS=fuzz/corpus test_platform --gtest_filter=IconFuzzSeeds.*
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/icons_fixtures.h"
#include "platform/shell_link_fixtures.h"

namespace qx {
namespace {

using namespace qx::testing;

// A failed ASSERT in a void helper returns from the helper alone, so the test is marked failed but
// the caller still goes on to the next seed.
void WriteSeed(const QString& folder, const QString& name, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile file(folder + "/" + name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The colour index steps along the diagonals and the masked pixels run down x == y, so one picture
// exercises palette, pixels and mask. For pixel (1, 1) the sum 2 gives index 0 at 1 bit and index
// 2 at the deeper sizes.
QByteArray Paletted(int side, int bitCount) {
  DibPlan plan;
  plan.width = plan.height = side;
  plan.bitCount = bitCount;
  plan.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  plan.pixel = [bitCount](int x, int y) {
    // One bit can hold only index 0 or 1; the other depths go through all four palette entries.
    return static_cast<std::uint32_t>(x + y) % (bitCount == 1 ? 2 : 4);
  };
  plan.masked = [](int x, int y) { return x == y; };
  return MakeDib(plan);
}

// Opacity grows by 16 per column, from 0 to 240 at side 16. A wider picture would wrap: column 16
// gives 256, whose low byte is 0.
QByteArray Alpha(int side) {
  DibPlan plan;
  plan.width = plan.height = side;
  plan.pixel = [](int x, int) { return static_cast<std::uint32_t>(x * 16) << 24 | 0x3366CC; };
  return MakeDib(plan);
}

TEST(IconFuzzSeeds, WriteWhenAsked) {
  // Unset and empty are treated alike, so an ordinary test run skips here and writes nothing.
  const QString corpus = qEnvironmentVariable("QX_WRITE_ICON_SEEDS");
  if (corpus.isEmpty()) GTEST_SKIP() << "set QX_WRITE_ICON_SEEDS to the fuzz corpus folder";
  const QString ico = corpus + "/fuzz_ico";
  WriteSeed(ico, "sixteen_and_32.ico", MakeIco({Paletted(32, 1), SolidDib(16, 0xFF0000, 3)}));
  WriteSeed(ico, "depths.ico", MakeIco({Paletted(16, 4), Paletted(16, 8), Alpha(16)}));
  WriteSeed(ico, "png_entry.ico", MakeIco({SolidPng(8, Qt::blue), Paletted(8, 4)}));
  WriteSeed(ico, "cursor.cur", MakeIco({Paletted(16, 1)}, 2));
  WriteSeed(ico, "bitmap.dib", Alpha(8));

  const QString pe = corpus + "/fuzz_pe";
  // The group numbers have a gap, so position and number differ: the third group is number 7.
  const std::vector<PeIconGroup> groups = {
      {1, {Paletted(16, 4), Paletted(32, 1)}}, {2, {Alpha(16)}}, {7, {SolidPng(8, Qt::green)}}};
  WriteSeed(pe, "three_groups.exe", MakePe(groups));
  WriteSeed(pe, "three_groups_64.dll", MakePe(groups, true, true));
  WriteSeed(pe, "no_icons.exe", MakePe({}));

  const QString desktop = corpus + "/fuzz_desktop_entry";
  // A doubled backslash here is a single one in the file, so Icon holds \s, the desktop entry
  // escape for a space.
  WriteSeed(desktop, "app.desktop",
            "[Desktop Entry]\nType=Application\nName=Editor\nName[ja]=エディタ\n"
            "Exec=env LANG=C \"/opt/my apps/ed\" --new %F\nTryExec=ed\nIcon=text\\seditor\n"
            "Hidden=false\n# comment\n[Desktop Action New]\nExec=ed --new\n");
  WriteSeed(desktop, "escapes.desktop",
            "[Desktop Entry]\nExec=\"a\\\\\\\"b\" 'c d' \\$x\nIcon=/usr/share/pixmaps/x\n");
  // The entries with ../ give the parser names that point out of the theme's folder.
  WriteSeed(desktop, "index.theme",
            "[Icon Theme]\nName=T\nInherits=hicolor,../x\n"
            "Directories=16x16/apps,scalable/apps,48x48/apps,../up\n"
            "[16x16/apps]\nSize=16\nType=Fixed\n[scalable/apps]\nSize=48\nType=Scalable\n"
            "MinSize=8\nMaxSize=512\n[48x48/apps]\nSize=48\nThreshold=4\nScale=2\n"
            "[../up]\nSize=16\n");

  const QString links = corpus + "/fuzz_shell_link";
  ShellLinkPlan unicode;
  unicode.localPath = u"C:\\Program Files\\App\\app.exe"_qs;
  unicode.unicodeLinkInfo = true;
  unicode.name = u"App"_qs;
  unicode.relativePath = u"..\\App\\app.exe"_qs;
  unicode.workingDir = u"C:\\Program Files\\App"_qs;
  unicode.arguments = u"/n"_qs;
  unicode.iconLocation = u"C:\\WINDOWS\\SYSTEM\\SHELL32.DLL"_qs;
  unicode.iconIndex = 3;
  unicode.environmentTarget = u"%ProgramFiles%\\App\\app.exe"_qs;
  unicode.environmentIcon = u"%SystemRoot%\\system32\\shell32.dll"_qs;
  WriteSeed(links, "unicode.lnk", MakeShellLink(unicode));
  ShellLinkPlan ansi;
  ansi.unicode = false;
  ansi.idList = false;
  ansi.localPath = u"D:\\仕事\\見積書.xls"_qs;
  ansi.workingDir = u"D:\\仕事"_qs;
  WriteSeed(links, "cp932.lnk", MakeShellLink(ansi));
  ShellLinkPlan share;
  // No local path is set here; the target is made of the share and the suffix.
  share.share = u"\\\\server\\share"_qs;
  share.shareDrive = u"Z:"_qs;
  share.suffix = u"tool.exe"_qs;
  WriteSeed(links, "network.lnk", MakeShellLink(share));
}

}  // namespace
}  // namespace qx
