// Rows of a profile brought from Windows, started for real: Windows paths
// through a made-up Wine prefix, Windows programs through a stand-in `wine`
// that writes down its arguments and folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "marker_scripts.h"
#include "minilauncher/launch_app.h"
#include "minilauncher_fixture.h"
#include "platform/gio/gio_shell.h"

namespace qx::test {
namespace {

// Resolves symbolic links, such as the prefix's c:, so that paths compare equal. The result is
// empty for a path that does not exist, so files have to be written before they are passed here.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Swaps the recording shell for a real GioShell, while messages still go to the test dialogs. Each
// test gets a fresh folder tree, and PATH, HOME and WINEPREFIX point into it.
class WineLaunchTest : public MiniLauncherTest {
 protected:
  void SetUp() override {
    MiniLauncherTest::SetUp();
    // Has to follow the base SetUp and precede the first Launch, which hands *platform to
    // LaunchApp.
    UseShell(gio);
    for (const char* folder : {"bin", "home", "prefix/dosdevices", "prefix/drive_c/windows",
                               "prefix/drive_c/Program Files/Tool"}) {
      ASSERT_TRUE(QDir(root.path()).mkpath(folder));
    }
    // The link text is relative to dosdevices, so c: leads to prefix/drive_c. No other drive gets
    // a link, which is what leaves D: unmapped in the tests below.
    ASSERT_TRUE(QFile::link("../drive_c", Path("prefix/dosdevices/c:")));
    WriteFileBytes(Path("prefix/drive_c/Program Files/Tool/tool.exe"), "MZ not really");
    // The folder comes first and then one argument a line, the same shape in which the tests build
    // their expected text.
    WriteScript(Path("bin/wine"), WritesMarker(Path("wine.seen"),
                                               "pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                               "done"));
    qputenv("PATH", QFile::encodeName(Path("bin")) + ":/usr/bin:/bin");
    qputenv("WINEPREFIX", QFile::encodeName(Path("prefix")));
    qputenv("HOME", QFile::encodeName(Path("home")));
  }
  void TearDown() override {
    // The current folder belongs to the whole process, so it is put back before root is deleted
    // with the fixture.
    QDir::setCurrent(startFolder);
    qputenv("PATH", startPath);
    qputenv("HOME", startHome);
    qunsetenv("WINEPREFIX");
  }
  QString Path(const QString& name) const { return root.path() + "/" + name; }

  // Uses row 1 every time and clears the old messages first, so Messages() tells of the latest
  // start alone.
  void Launch(const QString& executable, const QString& workDir) {
    test.dialogs.messages.clear();
    test.state.gExeNames[1] = executable;
    test.state.gWorkDirs[1] = workDir;
    LaunchApp(*platform, test.state, 1);
  }
  QStringList Messages() const {
    QStringList texts;
    for (const ShownMessage& message : test.dialogs.messages) texts << message.text;
    return texts;
  }

  // These three are read while the fixture is constructed, before SetUp changes the environment,
  // and so hold the values to restore.
  const QString startFolder = QDir::currentPath();
  const QByteArray startPath = qgetenv("PATH");
  const QByteArray startHome = qgetenv("HOME");
  GioShell gio;
  QTemporaryDir root;
};

TEST_F(WineLaunchTest, WindowsProgramsStartThroughWineInTheResolvedFolder) {
  struct Case {
    const char* file;  // below drive_c
    const char* exeName;
    QStringList wineArguments;  // after the folder; %1 is the file's Linux path
  };
  // Programs (.exe, .com) are handed to wine directly, the other kinds through "start /unix".
  // Letter case differs between file and row in several cases, and the separators are backslash,
  // yen sign or slash. For run.cmd the marker should read: the Tool folder, "start", "/unix", the
  // file's path.
  const Case cases[] = {
      {"Program Files/Tool/tool.exe", "C:\\PROGRAM FILES\\TOOL\\TOOL.EXE", {"%1"}},
      {"Program Files/Tool/old.COM", "c:¥program files¥tool¥old.com", {"%1"}},
      {"Program Files/Tool/run.bat", "C:\\Program Files\\Tool\\run.bat", {"start", "/unix", "%1"}},
      {"Program Files/Tool/run.cmd", "C:\\Program Files\\Tool\\RUN.CMD", {"start", "/unix", "%1"}},
      {"Program Files/Tool/setup.msi", "C:/Program Files/Tool/setup.msi", {"start", "/unix", "%1"}},
      {"Program Files/Tool/Tool.lnk",
       "C:\\Program Files\\Tool\\Tool.lnk",
       {"start", "/unix", "%1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exeName);
    const QString file = Path(QStringLiteral("prefix/drive_c/") + c.file);
    WriteFileBytes(file, "MZ");
    // AwaitMarker returns as soon as the file exists, so a marker from the round before would be
    // taken for this one.
    QFile::remove(Path("wine.seen"));
    Launch(QString::fromUtf8(c.exeName), QStringLiteral("C:\\Program Files\\tool"));
    QStringList expected{Canonical(Path("prefix/drive_c/Program Files/Tool"))};
    // Only "%1" has a place for the path; "start" and "/unix" come out of arg() unchanged.
    for (const QString& argument : c.wineArguments) expected << argument.arg(Canonical(file));
    EXPECT_EQ(AwaitMarker(Path("wine.seen")), expected.join(u'\n') + u'\n');
    EXPECT_EQ(Messages(), QStringList());
  }
  // A Linux path of a Windows program, with a folder of Linux.
  QFile::remove(Path("wine.seen"));
  Launch(Path("prefix/drive_c/Program Files/Tool/tool.exe"), Path("home"));
  EXPECT_EQ(
      AwaitMarker(Path("wine.seen")),
      Canonical(Path("home")) + "\n" + Path("prefix/drive_c/Program Files/Tool/tool.exe") + "\n");
}

TEST_F(WineLaunchTest, WithoutWineOneMessageNamesThePackage) {
  QFile::remove(Path("bin/wine"));
  // With the system folders gone from PATH as well, a wine installed on the machine cannot be
  // found either.
  qputenv("PATH", QFile::encodeName(Path("bin")));
  // C:\WINDOWS exists as drive_c/windows, so no folder message joins the one expected, which
  // quotes the program as the row spells it.
  Launch(QStringLiteral("C:\\Program Files\\Tool\\tool.exe"), QStringLiteral("C:\\WINDOWS"));
  EXPECT_EQ(Messages(), QStringList({"Windows のプログラムを起動するには Wine が必要です: "
                                     "C:\\Program Files\\Tool\\tool.exe\n"
                                     "Wine をインストールしてください (sudo apt-get install "
                                     "wine)。"}));
}

TEST_F(WineLaunchTest, AnUnmappedDriveGivesOneMessageAndStartsNothing) {
  // The drive is missing for file and folder, for the folder of a bare file name, and for the
  // folder alone. The last pair writes d: in lower case, yet the message still begins with D:.
  for (const auto& [exe, folder] :
       {std::pair{"D:\\仕事\\見積書.xls", "D:\\仕事"}, std::pair{"見積書.xls", "D:\\仕事"},
        std::pair{"C:\\Program Files\\Tool\\tool.exe", "d:\\"}}) {
    SCOPED_TRACE(exe);
    Launch(QString::fromUtf8(exe), QString::fromUtf8(folder));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("ドライブ D: ")));
    EXPECT_TRUE(Messages()[0].contains(Path("prefix") + "/dosdevices/d:"));
  }
  // A network path has no drive letter, so the message names the server and share instead.
  Launch(QStringLiteral("\\\\server\\share\\a.exe"), QString());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains(QStringLiteral("\\\\server\\share")));
  // One check covers all four starts, since nothing removes the marker in between.
  EXPECT_FALSE(QFile::exists(Path("wine.seen")));
}

TEST_F(WineLaunchTest, APlainProgramInAMissingFolderKeepsBothMessages) {
  Launch(QStringLiteral("C:\\Program Files\\Tool\\tool.exe"), QStringLiteral("C:\\Gone"));
  ASSERT_EQ(Messages().size(), 2);
  // The folder is named twice: as the row has it, then as a Linux path whose existing part is
  // resolved and whose missing part, Gone, is appended.
  EXPECT_TRUE(
      Messages()[0].startsWith(QStringLiteral("作業フォルダに移動できませんでした: C:\\Gone (") +
                               Canonical(Path("prefix/drive_c")) + "/Gone)\n"));
  // The start is still tried after the folder message and fails with the text that LaunchApp gives
  // for code 3.
  EXPECT_EQ(Messages()[1], QStringLiteral("パスが無効です"));
}

TEST_F(WineLaunchTest, DesktopEntriesStartInHomeOrTheirOwnPath) {
  WriteScript(Path("bin/where.sh"), WritesMarker(Path("where"), "pwd"));
  const QString entry = Path("app.desktop");
  WriteFileBytes(
      entry, ("[Desktop Entry]\nType=Application\nName=Where\nExec=" + Path("bin/where.sh") + "\n")
                 .toUtf8());
  const QString owned = Path("owned.desktop");
  WriteFileBytes(owned, ("[Desktop Entry]\nType=Application\nName=Where\nExec=" +
                         Path("bin/where.sh") + "\nPath=" + Path("prefix") + "\n")
                            .toUtf8());
  // The chooser and a drop give an entry its own folder; a folder gone gives no message.
  for (const QString& folder : {root.path(), Path("gone"), QStringLiteral("C:\\Gone")}) {
    // root.path() does exist, so the entry starting in HOME shows that the row's folder is passed
    // over even when it could be entered.
    QFile::remove(Path("where"));
    Launch(entry, folder);
    EXPECT_EQ(AwaitMarker(Path("where")), Canonical(Path("home")) + "\n");
    EXPECT_EQ(Messages(), QStringList());
  }
  QFile::remove(Path("where"));
  // The entry's own Path wins over both HOME and the row's missing folder.
  Launch(owned, Path("gone"));
  EXPECT_EQ(AwaitMarker(Path("where")), Canonical(Path("prefix")) + "\n");
  EXPECT_EQ(Messages(), QStringList());
}

}  // namespace
}  // namespace qx::test
