// The icons of Windows shortcuts: the icon they name or their target's,
// their Windows paths resolved on a made-up Wine prefix, and the generic
// program icon for a shortcut that cannot be read or leads nowhere.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "drawing/file_icon.h"
#include "platform/gio/gio_icon_source.h"
#include "platform/icons_fixtures.h"
#include "platform/icons_world.h"
#include "platform/qt/qt_surface.h"
#include "platform/shell_link_fixtures.h"

namespace qx {
namespace {

using namespace qx::testing;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kCyan = 0x00FFFF;
// Has bits above the low 24, so no masked pixel can equal it and a missing icon is never taken for
// a colour.
constexpr std::uint32_t kNoIcon = 0xDEADBEEF;

// One pixel is enough because the fixture's program icons are each a single solid colour. The mask
// drops the alpha byte so the result compares directly with 0xRRGGBB constants.
std::uint32_t Middle(const std::optional<PixelImage>& icon) {
  return icon ? icon->At(8, 8) & 0xFFFFFF : kNoIcon;
}

class ShellLinkIcons : public ::testing::Test {
 protected:
  // Each library and program gets colours of its own, so the colour a test reads back tells which
  // file and which icon group answered.
  void SetUp() override {
    root_ = dir_.path();
    const QByteArray shell32 = MakePe(
        {{1, {SolidDib(16, kRed)}}, {2, {SolidDib(16, kGreen)}}, {3, {SolidDib(16, kBlue)}}});
    WriteTestFile(root_ + "/prefix/drive_c/windows/system32/shell32.dll", shell32);
    WriteTestFile(root_ + "/prefix/drive_c/Program Files/App/App.exe",
                  MakePe({{1, {SolidDib(16, kYellow)}}}));
    // A document has no icon inside it, so a shortcut to it can only show the icon of the program
    // for text files.
    WriteTestFile(root_ + "/disk_d/仕事/見積書.txt", "見積\n");
    WriteTestFile(root_ + "/standin/system/Shell32.dll", MakePe({{1, {SolidDib(16, kCyan)}}}));
    ASSERT_TRUE(QDir().mkpath(root_ + "/prefix/dosdevices"));
    // The link text is resolved from the dosdevices folder that holds it, so ../drive_c means
    // prefix/drive_c.
    ASSERT_TRUE(QFile::link("../drive_c", root_ + "/prefix/dosdevices/c:"));
    ASSERT_TRUE(QFile::link(root_ + "/disk_d", root_ + "/prefix/dosdevices/d:"));
    UsePrefix(root_ + "/prefix");
  }

  // May be called again after SetUp to replace the prefix. The callback holds its own copy, since
  // the local is gone by the time it is called.
  void UsePrefix(const QString& folder) {
    WinePrefix prefix;
    prefix.folder = folder;
    prefix.windowsStandIn = root_ + "/standin";
    prefix.windowsFolders = {QStringLiteral("C:\\WINDOWS")};
    icons_.SetWinePrefix([prefix] { return prefix; });
  }

  // Writing under a name used before replaces that shortcut. Relative paths inside a shortcut
  // start from this links folder.
  QString Link(const QString& name, const QByteArray& bytes) {
    const QString path = root_ + "/links/" + name;
    WriteTestFile(path, bytes);
    return path;
  }

  // Declared first, so it is destroyed last and the files outlive the icon source.
  QTemporaryDir dir_;
  QString root_;
  GioIconSource icons_{QString::fromLatin1(kTestTheme)};
};

TEST_F(ShellLinkIcons, AShortcutShowsTheIconItNamesElseItsTargets) {
  struct Case {
    const char* what;
    ShellLinkPlan plan;
    std::uint32_t colour;
  };
  // Lets each row set only the fields it is about; the rest keep the plan's defaults.
  const auto plan = [](const std::function<void(ShellLinkPlan&)>& fill) {
    ShellLinkPlan made;
    fill(made);
    return made;
  };
  const std::vector<Case> cases = {
      {"icon location in another letter case", plan([](ShellLinkPlan& p) {
         p.iconLocation = u"C:\\WINDOWS\\SYSTEM32\\SHELL32.DLL"_qs;
         // Counts from zero, so 1 is the second group, the green one.
         p.iconIndex = 1;
       }),
       kGreen},
      {"icon location with a variable", plan([](ShellLinkPlan& p) {
         p.localPath = u"C:\\Program Files\\App\\App.exe"_qs;
         // This path leads to no file and the target would give yellow, so blue shows that the
         // environment's icon path was used.
         p.iconLocation = u"C:\\nowhere.ico"_qs;
         p.environmentIcon = u"%SystemRoot%\\system32\\shell32.dll"_qs;
         p.iconIndex = 2;
       }),
       kBlue},
      {"the target program's icon",
       plan([](ShellLinkPlan& p) { p.localPath = u"c:\\program files\\app\\app.exe"_qs; }),
       kYellow},
      {"code page 932, a document shows its program's icon", plan([](ShellLinkPlan& p) {
         p.unicode = false;
         p.localPath = u"D:\\仕事\\見積書.txt"_qs;
       }),
       kEditorRed},
      {"an icon location that is gone gives the target's", plan([](ShellLinkPlan& p) {
         p.localPath = u"C:\\Program Files\\App\\App.exe"_qs;
         p.iconLocation = u"C:\\WINDOWS\\gone.dll"_qs;
       }),
       kYellow},
      {"an icon index past the last gives the target's", plan([](ShellLinkPlan& p) {
         p.localPath = u"C:\\Program Files\\App\\App.exe"_qs;
         p.iconLocation = u"C:\\windows\\system32\\shell32.dll"_qs;
         // The library has three groups, so the last valid index is 2.
         p.iconIndex = 7;
       }),
       kYellow},
      {"the target relative to the shortcut", plan([](ShellLinkPlan& p) {
         // From links, .. leads to the test's root folder, where prefix lies.
         p.relativePath = u"..\\prefix\\drive_c\\Program Files\\App\\App.exe"_qs;
       }),
       kYellow},
      {"a drive without a mapping",
       plan([](ShellLinkPlan& p) { p.localPath = u"Q:\\App\\App.exe"_qs; }), kGenericGrey},
      {"a network path", plan([](ShellLinkPlan& p) {
         p.share = u"\\\\server\\share"_qs;
         p.suffix = u"App.exe"_qs;
       }),
       kGenericGrey},
      {"neither icon nor target", plan([](ShellLinkPlan&) {}), kGenericGrey},
      {"a shortcut to itself", plan([](ShellLinkPlan& p) { p.relativePath = u".\\case.lnk"_qs; }),
       kGenericGrey},
      // Not followed further: the shortcut starts through Wine.
      {"a shortcut to a shortcut", plan([](ShellLinkPlan& p) {
         p.iconLocation = u".\\other.lnk"_qs;
         p.relativePath = u".\\other.lnk"_qs;
       }),
       kGenericGrey},
  };
  // Names the red icon, so a lookup that followed this second shortcut would show red instead of
  // grey.
  ShellLinkPlan other;
  other.iconLocation = u"C:\\WINDOWS\\SYSTEM32\\SHELL32.DLL"_qs;
  Link("other.lnk", MakeShellLink(other));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row rewrites the same file, whose name the shortcut to itself relies on. An answer
    // kept from the row before would fail wherever the colour changes.
    const QString link = Link("case.lnk", MakeShellLink(c.plan));
    EXPECT_EQ(Middle(icons_.SmallIcon(link, 0)), c.colour);
    // A shortcut has one icon, at index 0, even when the library it names holds more.
    EXPECT_EQ(Middle(icons_.SmallIcon(link, 1)), kNoIcon);
  }
}

TEST_F(ShellLinkIcons, AShortcutThatCannotBeReadShowsTheGenericProgramIcon) {
  ShellLinkPlan plan;
  plan.iconLocation = u"C:\\WINDOWS\\SYSTEM32\\SHELL32.DLL"_qs;
  const QByteArray whole = MakeShellLink(plan);
  // The header of a shortcut is 0x4C bytes long: the first piece ends 10 bytes after it, the
  // second inside it, and the third has no header at all.
  for (const QByteArray& bytes :
       {whole.left(0x4C + 10), whole.left(0x30), QByteArray("not a shortcut\r\n")}) {
    EXPECT_EQ(Middle(icons_.SmallIcon(Link("broken.lnk", bytes), 0)), kGenericGrey);
  }
  // A shortcut by its content, whatever its name.
  EXPECT_EQ(Middle(icons_.SmallIcon(Link("renamed.bin", whole), 0)), kRed);
}

TEST_F(ShellLinkIcons, WithoutAPrefixTheWindowsFolderIsTheStandInOne) {
  UsePrefix(root_ + "/no-prefix");
  ShellLinkPlan plan;
  plan.iconLocation = u"C:\\WINDOWS\\SYSTEM\\SHELL32.DLL"_qs;
  EXPECT_EQ(Middle(icons_.SmallIcon(Link("tools.lnk", MakeShellLink(plan)), 0)), kCyan);
}

TEST_F(ShellLinkIcons, AnAppRowOfAShortcutDrawsItsIcon) {
  ShellLinkPlan plan;
  plan.localPath = u"C:\\Program Files\\App\\App.exe"_qs;
  const QString link = Link("App.lnk", MakeShellLink(plan));
  // The icon is drawn at (2, 2) and is 16 pixels wide, so it covers 2 to 17; pixel 18 must keep
  // the background.
  QtSurface row(20, 20, kFaceGrey);
  EXPECT_TRUE(DrawFileIcon(row, icons_, 2, 2, link, 0));
  EXPECT_EQ(row.Pixel(2, 2), MakeColour(0xFF, 0xFF, 0x00));
  EXPECT_EQ(row.Pixel(17, 17), MakeColour(0xFF, 0xFF, 0x00));
  EXPECT_EQ(row.Pixel(18, 18), kFaceGrey);
}

}  // namespace
}  // namespace qx
