// The Windows 95 accessories of the standard tools on a Linux desktop: a
// name that is no file starts, and shows the icon of, the installed program
// that does its job. GIO reads its folders once per process, so the checks
// run in a child process with a desktop of its own.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "marker_scripts.h"
#include "minilauncher/launch_app.h"
#include "minilauncher_fixture.h"
#include "platform/gio/gio_icon_source.h"
#include "platform/gio/gio_shell.h"

namespace qx::test {
namespace {

constexpr const char* kChildRoot = "QX_STAND_IN_CHILD";

QByteArray Entry(const QString& name, const QString& exec, const QString& more) {
  return ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + more)
      .toUtf8();
}

void RunWithOwnDesktop(const char* childTest) {
  QTemporaryDir root;
  const QString r = root.path();
  for (const char* folder : {"data/applications", "config", "system", "windows", "bin", "home"}) {
    ASSERT_TRUE(QDir(r).mkpath(folder));
  }
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(red.save(r + "/calc.png"));
  const QString apps = r + "/data/applications/";
  WriteScript(r + "/calc.sh", WritesMarker(r + "/calculated", "pwd"));
  WriteFileBytes(apps + "qxtest-calculator.desktop",
                 Entry("Test Calculator", r + "/calc.sh",
                       "Icon=" + r + "/calc.png\nCategories=Utility;Calculator;\n"));
  // A calculator hidden from menus and one for the terminal are passed over.
  WriteFileBytes(apps + "aa-hidden-calculator.desktop",
                 Entry("Hidden", "/bin/false", "NoDisplay=true\nCategories=Calculator;\n"));
  WriteFileBytes(apps + "ab-terminal-calculator.desktop",
                 Entry("Console", "/bin/false", "Terminal=true\nCategories=Calculator;\n"));
  // An image viewer is no paint program.
  WriteFileBytes(apps + "qxtest-viewer.desktop",
                 Entry("Viewer", "/bin/false", "Categories=Graphics;RasterGraphics;Viewer;\n"));
  WriteScript(r + "/editor.sh", WritesMarker(r + "/edited", "printf '%s\\n' \"$1\""));
  WriteFileBytes(apps + "qxtest-editor.desktop",
                 Entry("Test Editor", r + "/editor.sh %f", "MimeType=text/plain;text/html;\n"));
  WriteFileBytes(r + "/config/mimeapps.list",
                 "[Default Applications]\ntext/plain=qxtest-editor.desktop\n"
                 "text/html=qxtest-editor.desktop\n");
  WriteFileBytes(r + "/QxBar.html", "<html><body>help</body></html>\n");

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", r + "/data");
  // The system's MIME database tells a help page from other files.
  env.insert("XDG_DATA_DIRS", r + "/system:/usr/share");
  env.insert("XDG_CONFIG_HOME", r + "/config");
  env.insert("XDG_CONFIG_DIRS", r + "/system");
  env.insert("PATH", r + "/bin:/usr/bin:/bin");
  env.insert("HOME", r + "/home");
  // No Wine prefix: the Windows folder is the stand-in one, drive C is not mapped.
  env.insert("WINEPREFIX", r + "/no-prefix");
  env.insert(kChildRoot, r);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=StandInChild.") + childTest});
  ASSERT_TRUE(child.waitForFinished(60000));
  const std::string output = child.readAll().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(StandInTest, CalcExeStartsAndShowsTheCalculatorEntry) {
  RunWithOwnDesktop("CalcExeStartsAndShowsTheCalculatorEntry");
}
TEST(StandInTest, NotepadIsTheEditorOfTextAndWelcomeTheHelpPage) {
  RunWithOwnDesktop("NotepadIsTheEditorOfTextAndWelcomeTheHelpPage");
}
TEST(StandInTest, ARealFileOfTheNameWins) { RunWithOwnDesktop("ARealFileOfTheNameWins"); }
TEST(StandInTest, WindowsPathsOfAccessoriesFindTheirStandIns) {
  RunWithOwnDesktop("WindowsPathsOfAccessoriesFindTheirStandIns");
}
TEST(StandInTest, AToolWithoutACounterpartIsAMissingFile) {
  RunWithOwnDesktop("AToolWithoutACounterpartIsAMissingFile");
}

class StandInChild : public MiniLauncherTest {
 protected:
  void SetUp() override {
    if (r.isEmpty()) GTEST_SKIP() << "runs in the child process of StandInTest";
    MiniLauncherTest::SetUp();
    platform = std::make_unique<Platform>(
        Platform{test.desktop, test.screen, test.dialogs, gio, icons, test.session});
  }
  void TearDown() override { QDir::setCurrent(startFolder); }

  // The standard-tools group with its accessory rows.
  void OpenTools(std::initializer_list<QString> exeNames) {
    QStringList lines{"[GpTool]"};
    int k = 0;
    for (const QString& exe : exeNames) {
      const QString n = QString::number(++k);
      lines << "AppName" + n + "=道具" + n << "ExeName" + n + "=" + exe
            << "WorkDir" + n + "=" + r + "/windows";
    }
    QByteArray bytes;
    for (const QString& line : lines) bytes += Cp932(line) + "\r\n";
    Open("Tool", 0, bytes);
  }

  const QString r = qEnvironmentVariable(kChildRoot);
  const QString startFolder = QDir::currentPath();
  GioShell gio;
  GioIconSource icons;
};

TEST_F(StandInChild, CalcExeStartsAndShowsTheCalculatorEntry) {
  OpenTools({"Calc.exe", "/Program Files/Accessories/CALC.EXE", "Notepad.exe"});
  EXPECT_TRUE(IconBoxIs(1, kRed));
  EXPECT_TRUE(IconBoxIs(2, kRed));
  ClickRow(1);
  // A stand-in starts in the home folder, not in the program's data.
  EXPECT_EQ(AwaitMarker(r + "/calculated"), QFileInfo(r + "/home").canonicalFilePath() + "\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(StandInChild, WindowsPathsOfAccessoriesFindTheirStandIns) {
  gio.SetWinePrefix([this] { return UserWinePrefix(r + "/windows"); });
  icons.SetWinePrefix([this] { return UserWinePrefix(r + "/windows"); });
  // A Windows profile's rows: the Windows folder is the stand-in folder, the
  // Program Files of an unmapped drive C leave only the name.
  const QByteArray gpIni = IniBytes(
      {"[GpTool]", "AppName1=電卓", "ExeName1=C:\\WINDOWS\\CALC.EXE", "WorkDir1=C:\\WINDOWS",
       "AppName2=電卓2", "ExeName2=C:\\Program Files\\Accessories\\calc.exe",
       "WorkDir2=C:\\Program Files\\Accessories", "AppName3=ﾏｲﾝｽｲｰﾊﾟ",
       "ExeName3=/Program Files/Accessories/Winmine.exe", "WorkDir3=/Program Files/Accessories",
       "AppName4=電卓3", "ExeName4=/Program Files/Accessories/Calc.exe",
       "WorkDir4=/Program Files/Accessories"});
  Open("Tool", 0, gpIni);
  EXPECT_TRUE(IconBoxIs(1, kRed));
  EXPECT_TRUE(IconBoxIs(2, kRed));
  // The folder QxPreset gives its accessory rows exists nowhere here: no message.
  for (int row : {1, 2, 4}) {
    QFile::remove(r + "/calculated");
    Open("Tool", 0);
    ClickRow(row);
    EXPECT_EQ(AwaitMarker(r + "/calculated"), QFileInfo(r + "/home").canonicalFilePath() + "\n");
    EXPECT_TRUE(test.dialogs.messages.empty()) << row;
  }
  // Nothing here is a game of mines: one message says so.
  Open("Tool", 0);
  ClickRow(3);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text,
            "Winmine.exe の代わりに起動できるプログラムがこのパソコンにありません。\n"
            "同じ働きのプログラムをインストールしてください。");
}

TEST_F(StandInChild, NotepadIsTheEditorOfTextAndWelcomeTheHelpPage) {
  EXPECT_EQ(gio.Open("notepad.EXE", r + "/windows"), kShellOk);
  EXPECT_EQ(AwaitMarker(r + "/edited"), "\n");
  QFile::remove(r + "/edited");
  gio.SetHelpPage(r + "/QxBar.html");
  EXPECT_EQ(gio.Open("Welcome.exe", r + "/windows"), kShellOk);
  EXPECT_EQ(AwaitMarker(r + "/edited"), r + "/QxBar.html\n");
}

TEST_F(StandInChild, ARealFileOfTheNameWins) {
  WriteScript(r + "/windows/Calc.exe", WritesMarker(r + "/real", "echo wine"));
  OpenTools({"Calc.exe"});
  ClickRow(1);
  EXPECT_EQ(AwaitMarker(r + "/real"), "wine\n");
  // Named bare and found on the search path, it wins too.
  QFile::remove(r + "/windows/Calc.exe");
  WriteScript(r + "/bin/Calc.exe", WritesMarker(r + "/on-path", "echo path"));
  OpenTools({"Calc.exe"});
  ClickRow(1);
  EXPECT_EQ(AwaitMarker(r + "/on-path"), "path\n");
  EXPECT_FALSE(QFile::exists(r + "/calculated"));
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(StandInChild, AToolWithoutACounterpartIsAMissingFile) {
  // Welcome.exe without a help page, and Mspaint.exe beside an image viewer.
  for (const char* tool : {"Defrag.exe", "Cdplayer.exe", "Welcome.exe", "Sol.exe",
                           "/Program Files/Accessories/Mspaint.exe"}) {
    EXPECT_EQ(gio.Open(tool, r + "/windows"), kShellFileNotFound) << tool;
  }
  OpenTools({"Defrag.exe"});
  EXPECT_FALSE(IconBoxIs(1, kRed));
  ClickRow(1);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text,
            "プログラムを起動できませんでした: Defrag.exe\nプログラムが見つかりません。");
}

}  // namespace
}  // namespace qx::test
