/*
 * Runs LaunchApp on made-up rows against a shell that records its calls, then compares those calls
 * and the messages shown. A test fills a row in the shared state, scripts the shell's answers
 * (plan, folder error, open result, command error), starts the row and reads the order back:
 * folder change, open, then a command line when open finds no file. The answers have to be set
 * before LaunchApp runs, and recorded calls and messages stay until a test clears them.
 */
#include "minilauncher/launch_app.h"

#include "minilauncher_fixture.h"

namespace qx::test {
namespace {

class LaunchAppTest : public ::testing::Test {
 protected:
  // The row indexes both arrays as it is, with no offset, so it has to be the number later given
  // to LaunchApp.
  void SetRow(int row, const QString& exe, const QString& dir) {
    test.state.gExeNames[static_cast<size_t>(row)] = exe;
    test.state.gWorkDirs[static_cast<size_t>(row)] = dir;
  }
  // Leaves workDir out, so a test that cares about a call's folder looks at test.shell.calls
  // itself.
  QStringList Calls() const {
    QStringList calls;
    for (const ShellCall& call : test.shell.calls) calls << call.what + " " + call.target;
    return calls;
  }
  TestPlatform test;
};

TEST_F(LaunchAppTest, EachFailureCodeHasItsMessage) {
  struct Case {
    int result;
    const char* text;  // null: success, no message
  };
  // kShellFileNotFound has no row because a command line start follows it, which the one-call
  // check below would reject. 32 and 33 sit on either side of the border between failure and
  // success.
  const Case cases[] = {
      {0, "ｼｽﾃﾑﾒﾓﾘ不足,またはﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙが破壊されています"},
      {1, "ｴﾗｰｺｰﾄﾞ=1"},
      {3, "パスが無効です"},
      {4, "ｴﾗｰｺｰﾄﾞ=4"},
      {5, "共有ｴﾗｰまたはﾌﾟﾛﾃｸｼｮﾝｴﾗｰ"},
      {8, "ｴﾗｰｺｰﾄﾞ=8"},
      {30, "ｴﾗｰｺｰﾄﾞ=30"},
      {31, "関連付けされていません"},
      {32, "ｴﾗｰｺｰﾄﾞ=32"},
      {33, nullptr},
      {kShellOk, nullptr},
  };
  for (const Case& c : cases) {
    // All rows of the table share one platform, so leftovers of the last round would spoil the
    // counts.
    test.dialogs.messages.clear();
    test.shell.calls.clear();
    test.shell.openResults = {c.result};
    SetRow(2, "/apps/program", "");
    LaunchApp(test.platform, test.state, 2);
    EXPECT_EQ(Calls(), QStringList{"open /apps/program"}) << c.result;
    if (c.text == nullptr) {
      EXPECT_TRUE(test.dialogs.messages.empty()) << c.result;
      continue;
    }
    ASSERT_EQ(test.dialogs.messages.size(), 1u) << c.result;
    EXPECT_EQ(test.dialogs.messages[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
    EXPECT_EQ(test.dialogs.messages[0].title, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");
  }
}

TEST_F(LaunchAppTest, AFileNotFoundStartsTheSameTextAsACommandLine) {
  test.shell.openResults = {kShellFileNotFound};
  SetRow(1, "/usr/bin/editor notes.txt", "/home/u");
  LaunchApp(test.platform, test.state, 1);
  EXPECT_EQ(Calls(), (QStringList{"cd /home/u", "open /usr/bin/editor notes.txt",
                                  "command /usr/bin/editor notes.txt"}));
  EXPECT_EQ(test.shell.calls[2].workDir, "/home/u");  // started in the row's folder
  EXPECT_TRUE(test.dialogs.messages.empty());

  test.shell.calls.clear();
  test.shell.openResults = {kShellFileNotFound};
  test.shell.commandError = QStringLiteral("プログラムが見つかりません");
  LaunchApp(test.platform, test.state, 1);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "プログラムが見つかりません");
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_EQ(test.dialogs.messages[0].title, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");
}

TEST_F(LaunchAppTest, AFailedFolderChangeIsReportedAndTheStartStillTried) {
  test.shell.folderError = QStringLiteral("作業フォルダに移動できませんでした: /gone");
  // Runs as the message appears, when the calls must hold the folder change but no open yet.
  test.dialogs.onMessage = [&](const ShownMessage&) {
    EXPECT_EQ(Calls(), QStringList{"cd /gone"});  // before the start
  };
  SetRow(3, "/apps/program", "/gone");
  LaunchApp(test.platform, test.state, 3);
  EXPECT_EQ(Calls(), (QStringList{"cd /gone", "open /apps/program"}));
  EXPECT_EQ(test.shell.calls[1].workDir, "/gone");
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "作業フォルダに移動できませんでした: /gone");
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
}

TEST_F(LaunchAppTest, AnEmptyWorkingFolderLeavesTheCurrentFolder) {
  SetRow(1, "/apps/a", "/work");
  SetRow(2, "/apps/b", "");
  LaunchApp(test.platform, test.state, 1);
  test.shell.openResults = {kShellFileNotFound};
  // Calls 0 and 1 belong to row 1, so row 2's open is call 2 and its command line call 3.
  LaunchApp(test.platform, test.state, 2);
  EXPECT_EQ(Calls(), (QStringList{"cd /work", "open /apps/a", "open /apps/b", "command /apps/b"}));
  EXPECT_EQ(test.shell.calls[2].workDir, "");
  EXPECT_EQ(test.shell.calls[3].workDir, "/work");  // the folder of the last start
}

// What the shell says before the start: its one message ends the start, and
// a start in a folder of its own does not enter the row's folder.
TEST_F(LaunchAppTest, TheShellsPlanComesFirst) {
  test.shell.plan.obstacle = QStringLiteral("ドライブ D: は割り当てられていません");
  SetRow(1, "D:\\a.xls", "D:\\");
  LaunchApp(test.platform, test.state, 1);
  EXPECT_EQ(Calls(), QStringList());
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, test.shell.plan.obstacle);
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);

  test.dialogs.messages.clear();
  test.shell.plan = {QString(), true};
  // A folder change, if tried, would now bring a message, so the empty message list also proves
  // that none was tried.
  test.shell.folderError = QStringLiteral("作業フォルダに移動できませんでした");
  SetRow(1, "C:\\WINDOWS\\NOTEPAD.EXE", "C:\\WINDOWS");
  LaunchApp(test.platform, test.state, 1);
  EXPECT_EQ(Calls(), QStringList{"open C:\\WINDOWS\\NOTEPAD.EXE"});
  EXPECT_TRUE(test.dialogs.messages.empty());
}

}  // namespace
}  // namespace qx::test
