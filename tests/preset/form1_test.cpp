// QxPreset's one question and the standard-tools group it writes.
#include "preset/form1.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "profile/ini_store.h"
#include "support/test_platform.h"

namespace qx::test {
namespace {

// Runs Form1 against a TestPlatform that supplies scripted dialog answers, records the messages
// shown and provides the folder for the profile. The expected file is built here from kExpected, a
// table separate from the program's own data, and compared byte for byte. Run() feeds in one
// answer and keeps the outcome; the tests then look at the recorded messages, where index 0 is the
// question and index 1 the result, and at the folder. A test that starts with an existing profile
// must write it before calling Run().
const QString kQuestionBytes = QString::fromUtf8(
    "｢QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ｣で、｢95標準ﾂｰﾙ｣を\n使用できるように初期設定を行います。\n\nよろしいですか？");

// One expected row, whose number in the file is its array index plus one. A separator still uses
// up its number.
struct Row {
  const char* appName;
  const char* exeName;
  const char* workDir;  // "W" for the Windows folder
};

// The standard tools as the bar's users know them; a null title is a separator.
constexpr Row kExpected[29] = {
    {"メモ帳", "Notepad.exe", "W"},
    {"ワードパッド", "/Program Files/Accessories/Wordpad.exe", "/Program Files/Accessories"},
    {"ペイント", "/Program Files/Accessories/Mspaint.exe", "/Program Files/Accessories"},
    {"電卓", "Calc.exe", "W"},
    {nullptr, nullptr, nullptr},
    {"ｺﾝﾄﾛｰﾙ ﾊﾟﾈﾙ", "Control.exe", "W"},
    {"デフラグ", "Defrag.exe", "W"},
    {"スキャンディスク", "Scandskw.exe", "W"},
    {"ｼｽﾃﾑ ﾓﾆﾀｰ", "Sysmon.exe", "W"},
    {"ﾘｿｰｽ ﾒｰﾀｰ", "Rsrcmtr.exe", "W"},
    {"ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ", "Regedit.exe", "W"},
    {"ﾀｽｸ ﾘｽﾄ", "Taskman.exe", "W"},
    {"ﾌﾟﾛｸﾞﾗﾑ ﾏﾈｰｼﾞｬ", "Progman.exe", "W"},
    {"ﾌｧｲﾙ ﾏﾈｰｼﾞｬ", "Winfile.exe", "W"},
    {"MS-DOS ﾌﾟﾛﾝﾌﾟﾄ", "Command.COM", "W"},
    {"ようこそ", "Welcome.exe", "W"},
    {"ダイヤラー", "Dialer.exe", "W"},
    {"文字コード表", "Charmap.exe", "W"},
    {"ｵﾌﾞｼﾞｪｸﾄ ﾊﾟｯｹｰｼﾞｬ", "Packager.exe", "W"},
    {"ケーブル接続", "Directcc.exe", "W"},
    {"ﾒﾃﾞｨｱ ﾌﾟﾚｰﾔｰ", "Mplayer.exe", "W"},
    {"CD ﾌﾟﾚｰﾔｰ", "Cdplayer.exe", "W"},
    {"ｻｳﾝﾄﾞ ﾚｺｰﾀﾞｰ", "Sndrec32.exe", "W"},
    {"再生ボリューム･コントロール", "Sndvol32.exe", "W"},
    {nullptr, nullptr, nullptr},
    {"ハーツ", "Mshearts.exe", "W"},
    {"フリーセル", "Freecell.exe", "W"},
    {"マインスイーパ", "Winmine.exe", "W"},
    {"ソリティア", "Sol.exe", "W"},
};

// Encodes the text as the profile stores it, so that whole files can be compared as bytes, line
// ends included.
QByteArray Line(const QString& text) { return Cp932(text) + "\r\n"; }

// The lines of rows 1 to 29 in the order they are written.
QByteArray ToolLines(const QString& windowsFolder) {
  QByteArray bytes;
  for (int i = 0; i < 29; ++i) {
    const Row& row = kExpected[i];
    // Skips the lines but not the number: indexes 4 and 24 leave 5 and 25 unused, and the row
    // after the first separator is still number 6.
    if (row.appName == nullptr) continue;
    const QString n = QString::number(i + 1);
    // The Windows folder is known only at run time, so the table holds "W" and the real path is
    // put in here. Row 2 has its own folder and gives "WorkDir2=/Program Files/Accessories".
    const QString workDir =
        QString::fromUtf8(row.workDir) == u"W" ? windowsFolder : QString::fromUtf8(row.workDir);
    bytes += Line("AppName" + n + "=" + QString::fromUtf8(row.appName));
    bytes += Line("ExeName" + n + "=" + QString::fromUtf8(row.exeName));
    bytes += Line("WorkDir" + n + "=" + workDir);
  }
  return bytes;
}

// GoogleTest builds a new fixture for each test, so messages and results do not carry over between
// tests. Within one test they do: a second Run() adds to the recorded messages.
class Form1Test : public ::testing::Test {
 protected:
  // Runs QxPreset once, the question answered as given.
  void Run(int answer) {
    // Replaces whatever an earlier Run() left. One answer is enough even for Yes, as the second
    // message only reports the outcome.
    test.dialogs.answers = {answer};
    Form1 form1(test.platform);
    EXPECT_FALSE(form1.Load()) << "the window never stays open";
    EXPECT_FALSE(form1.Window().IsVisible());
    // Copied out because form1 is destroyed when Run() returns.
    failed = form1.Failed();
  }
  // Lists folders as well as files, so an unexpected entry of either kind fails the comparison.
  QStringList FilesInFolder() const {
    return QDir(test.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  }
  QString WindowsFolder() { return test.desktop.WindowsFolder().trimmed(); }

  TestPlatform test;
  bool failed = false;
};

TEST_F(Form1Test, AsksTheOneQuestionAndNoWritesNothing) {
  Run(kAnswerNo);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  const ShownMessage& asked = test.dialogs.messages[0];
  EXPECT_EQ(asked.text, kQuestionBytes);
  // The comparison above follows kQuestionBytes, so this catches a carriage return added to both
  // the constant and the program.
  EXPECT_FALSE(asked.text.contains(u'\r'));
  EXPECT_EQ(asked.style, kMbYesNoQuestion);
  EXPECT_EQ(asked.title, QString::fromUtf8("QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ"));
  EXPECT_TRUE(FilesInFolder().isEmpty()) << FilesInFolder().join(' ').toStdString();
  // Declining is a normal end, not a failure.
  EXPECT_FALSE(failed);
}

TEST_F(Form1Test, YesCreatesGpIniWithOnlyTheStandardToolsAndConfirms) {
  Run(kAnswerYes);
  EXPECT_EQ(FilesInFolder(), QStringList{"Gp.ini"});
  // The whole file: one section line and three lines for each of the 27 rows that are not
  // separators, 82 in all.
  const QByteArray expected = Line("[GpTool]") + ToolLines(WindowsFolder());
  EXPECT_EQ(FileBytes(test.folder.path() + "/Gp.ini"), expected);
  ASSERT_EQ(test.dialogs.messages.size(), 2u);
  EXPECT_EQ(test.dialogs.messages[1].text, QString::fromUtf8("初期設定が終了しました。"));
  EXPECT_EQ(test.dialogs.messages[1].style, kMbOk);
  EXPECT_EQ(test.dialogs.messages[1].title, QString::fromUtf8("QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ"));
  EXPECT_FALSE(failed);
  // The bar reads it under its own spelling, and rows 5 and 25 are empty.
  EXPECT_EQ(ReadIni("GpTool", "ExeName4", test.GpIni()), "Calc.exe");
  // Separators are stored as missing keys, which read as empty text.
  EXPECT_EQ(ReadIni("GpTool", "AppName5", test.GpIni()), "");
  EXPECT_EQ(ReadIni("GpTool", "WorkDir1", test.GpIni()), WindowsFolder());
  EXPECT_TRUE(QDir::isAbsolutePath(WindowsFolder()));
}

TEST_F(Form1Test, ASecondRunRestoresRowsOneToTwentyNineAndKeepsTheRest) {
  // Covers four cases: row 1 is complete and must be overwritten, separator row 5 is filled,
  // separator row 25 has only a folder, and row 30 lies past the written range. [Gp1] follows so
  // that the place of added keys shows.
  const QByteArray before =
      Line("[Settei]") + Line("UpDown=T") + Line("[GpTool]") + Line("AppName1=私のエディタ") +
      Line("ExeName1=/usr/bin/vi") + Line("WorkDir1=/home") + Line("AppName5=区切りに") +
      Line("ExeName5=/bin/true") + Line("WorkDir5=/srv/五") + Line("WorkDir25=/srv/二十五") +
      Line("AppName30=三十") + Line("ExeName30=/bin/ls") + Line("[Gp1]") + Line("GpName=表示");
  WriteFileBytes(test.GpIni(), before);
  Run(kAnswerYes);
  // Gp.INI is the one file: QxPreset's Gp.ini finds it.
  EXPECT_EQ(FilesInFolder(), QStringList{"Gp.INI"});
  const QString w = WindowsFolder();
  QByteArray expected = Line("[Settei]") + Line("UpDown=T") + Line("[GpTool]");
  // Existing keys are replaced where they stand; rows 5's title and program go.
  expected += Line("AppName1=メモ帳") + Line("ExeName1=Notepad.exe") + Line("WorkDir1=" + w);
  // A separator loses its title and program but not its WorkDir, so both folders survive.
  expected += Line("WorkDir5=/srv/五") + Line("WorkDir25=/srv/二十五");
  expected += Line("AppName30=三十") + Line("ExeName30=/bin/ls");
  QByteArray appended = ToolLines(w);
  // Drops row 1, which was replaced in place above, and leaves rows 2 to 29. The "=" keeps the
  // search from matching AppName20.
  appended.remove(0, ToolLines(w).indexOf("AppName2="));
  // New keys go to the end of their section, so row 2 comes after row 30 and before [Gp1].
  expected += appended + Line("[Gp1]") + Line("GpName=表示");
  EXPECT_EQ(FileBytes(test.GpIni()), expected);
  // Running once more changes nothing.
  Run(kAnswerYes);
  EXPECT_EQ(FileBytes(test.GpIni()), expected);
}

TEST_F(Form1Test, AFailedWriteIsToldInsteadOfTheCompletion) {
  // A folder where the profile should be: no write can replace it.
  ASSERT_TRUE(QDir(test.folder.path()).mkdir("Gp.ini"));
  Run(kAnswerYes);
  // Stops the test here if the second message is absent, since the next line indexes it.
  ASSERT_EQ(test.dialogs.messages.size(), 2u);
  const ShownMessage& told = test.dialogs.messages[1];
  EXPECT_EQ(told.style, kMbStop);
  EXPECT_TRUE(told.text.startsWith(QString::fromUtf8("設定ファイルに書き込めませんでした。")))
      << told.text.toStdString();
  EXPECT_TRUE(told.text.contains("Gp.ini")) << told.text.toStdString();
  EXPECT_TRUE(failed);
}

// The message names the file that is there: the bar's Gp.INI, which
// QxPreset's Gp.ini found.
TEST_F(Form1Test, AFailureNamesTheFileAsItIsSpelt) {
  WriteFileBytes(test.GpIni(), "[Settei]\r\nUpDown=B\r\n");
  // Takes away write permission, so the profile can still be found and read but the write must
  // fail.
  QFile::setPermissions(test.GpIni(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  Run(kAnswerYes);
  ASSERT_EQ(test.dialogs.messages.size(), 2u);
  const QString& told = test.dialogs.messages[1].text;
  EXPECT_TRUE(told.contains(test.GpIni())) << told.toStdString();
  // contains() is case-sensitive, so this tells the requested spelling from the one on disk.
  EXPECT_FALSE(told.contains("Gp.ini")) << told.toStdString();
  EXPECT_EQ(FileBytes(test.GpIni()), "[Settei]\r\nUpDown=B\r\n");
}

}  // namespace
}  // namespace qx::test
