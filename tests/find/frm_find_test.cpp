// The find window driven by real keys, input method commits and clicks.
#include "find/frm_find.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "launching/start_counts.h"
#include "minilauncher/minilauncher_fixture.h"

namespace qx::test {
namespace {

// Each test opens the find window over a bar and the small profile built here, sends it events,
// and reads the outcome from the entries it shows, the pixels of its canvas and what the test
// platform recorded. The window must exist, normally through OpenFind, before a helper touches it.
// Openings within one test share the file of start counts, so a start made in one window can
// decide what the next one shows.
QByteArray Profile() {
  return IniBytes({"[Gp1]", "GpName=ツール", "AppName1=メモ帳", "ExeName1=/apps/red",
                   "WorkDir1=/work/memo", "AppName2=ﾒﾓﾘ監視", "ExeName2=/apps/green",
                   "AppName3=Firefox", "ExeName3=/apps/blue", "[Gp35]", "GpName=ゲーム",
                   "IconName=/apps/blue", "AppName1=テトリス", "ExeName1=/apps/tetris"});
}

// Gives three apps an icon of one colour each, so a single pixel tells which app a row shows.
class FrmFindTest : public MiniLauncherTest {
 protected:
  void SetUp() override {
    MiniLauncherTest::SetUp();
    test.fakeIcons.iconsByFileAndIndex[{"/apps/red", 0}] = SolidIcon(kRed);
    test.fakeIcons.iconsByFileAndIndex[{"/apps/green", 0}] = SolidIcon(kGreen);
    test.fakeIcons.iconsByFileAndIndex[{"/apps/blue", 0}] = SolidIcon(kBlue);
    WriteFileBytes(test.GpIni(), Profile());
    // Set before OpenFind hands the state to the window; a second opening in the same test reads
    // the counts the first one left.
    test.state.gStartsFile = test.desktop.StateFolder() + "/starts";
  }
  void OpenFind() {
    find = std::make_unique<FrmFind>(*platform, test.state, *bar);
    // Records the title instead of opening a mini launcher, so a test can tell a group being
    // opened from an app being started.
    find->openGroup = [this](const FindEntry& group) { openedGroups << group.title; };
    // A failed assertion here leaves OpenFind only; the calling test runs on.
    ASSERT_TRUE(find->Load());
    find->Window().SetTopmost(true);
  }
  Form& Window() { return find->Window(); }
  QLineEdit* Edit() { return WidgetOf(Window())->findChild<QLineEdit*>(); }
  void Type(const char* text) { QTest::keyClicks(Edit(), text); }
  // Text handed over by an input method, as a Japanese user enters kana.
  void Commit(const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(Edit(), &commit);
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Goes to the form, whereas Type and Commit send to the edit box.
    KeyDown(Window(), key, modifiers);
  }
  QStringList Titles() {
    QStringList titles;
    for (const FindEntry* entry : find->Shown()) titles << entry->title;
    return titles;
  }
  // Rows count from 1, as Chosen does, so row 1 starts exactly at kFindRowsTop.
  int RowTop(int row) const { return kFindRowsTop + (row - 1) * kFindRowHeight; }
  Colour At(int x, int y) { return PixelAt(Window(), x, y); }
  // 'S' sunken, 'R' raised, '.' an empty row, by the row's top-left corner.
  QString Looks() {
    QString looks;
    for (int row = 1; row <= kFindRows; ++row) {
      const Colour corner = At(6, RowTop(row));
      looks += corner == kShadow ? 'S' : corner == kWhite ? 'R' : '.';
    }
    return looks;
  }
  bool RowHas(int row, Colour colour) {
    // Stays one pixel inside the row's edges, so the bevel's own white and shadow are not taken
    // for content.
    for (int y = RowTop(row) + 1; y < RowTop(row) + kFindRowHeight - 1; ++y) {
      for (int x = 7; x < kFindWidth - 8; ++x) {
        if (At(x, y) == colour) return true;
      }
    }
    return false;
  }
  QStringList Opened() {
    QStringList opened;
    for (const ShellCall& call : test.shell.calls) {
      // Leaves out the "cd" calls that come before a start with a working folder.
      if (call.what == "open") opened << call.target;
    }
    return opened;
  }

  std::unique_ptr<FrmFind> find;
  QStringList openedGroups;
};

TEST_F(FrmFindTest, TypingShowsTheMatchesWithIconTitleAndPlaceTheFirstChosen) {
  OpenFind();
  EXPECT_EQ(Window().Canvas().Width(), kFindWidth);
  EXPECT_EQ(Window().Canvas().Height(), kFindHeight);
  // Under the middle of the bar.
  EXPECT_EQ(Window().Left(), (kBarLeftPixels + (632 - kFindWidth) / 2) * 15);
  // Form positions are in units of 15 to the pixel: 20 pixels down is 300.
  EXPECT_EQ(Window().Top(), 20 * 15);
  EXPECT_EQ(WidgetOf(Window())->focusWidget(), Edit());
  EXPECT_EQ(Looks(), "..........");

  Type("memo");
  EXPECT_EQ(Titles(), (QStringList{"メモ帳", "ﾒﾓﾘ監視"}));
  EXPECT_EQ(find->Chosen(), 1);
  EXPECT_EQ(Looks(), "SR........");
  EXPECT_EQ(At(9 + 8, RowTop(1) + 10), kRed);  // the icons
  EXPECT_EQ(At(9 + 8, RowTop(2) + 10), kGreen);
  EXPECT_TRUE(RowHas(1, kBlack));   // the title
  EXPECT_TRUE(RowHas(1, kPurple));  // the place
  EXPECT_FALSE(RowHas(3, kBlack));

  // Each keystroke matches again.
  for (int i = 0; i < 4; ++i) QTest::keyClick(Edit(), Qt::Key_Backspace);
  // "mori" sits inside me-mo-ri, so a match need not begin the title; メモ帳 drops out.
  Type("mori");
  EXPECT_EQ(Titles(), QStringList{"ﾒﾓﾘ監視"});
  EXPECT_EQ(Looks(), "S.........");
  EXPECT_FALSE(RowHas(2, kPurple));

  Edit()->clear();
  Type("zzz");
  EXPECT_TRUE(Titles().isEmpty());
  // 0 means no row is chosen, since rows start at 1.
  EXPECT_EQ(find->Chosen(), 0);
  EXPECT_TRUE(RowHas(1, kDarkRed));  // 見つかりません
  Key(Qt::Key_Return);               // nothing to start
  EXPECT_TRUE(test.shell.calls.empty());
  EXPECT_TRUE(find->IsLoaded());
}

TEST_F(FrmFindTest, KanaFromAnInputMethodFindsAsRomajiDoes) {
  OpenFind();
  Commit("めも");
  EXPECT_EQ(Titles(), (QStringList{"メモ帳", "ﾒﾓﾘ監視"}));
  Edit()->clear();
  Commit("てとりす");
  EXPECT_EQ(Titles(), QStringList{"テトリス"});
}

TEST_F(FrmFindTest, UpDownChooseAndEnterStartsAsTheMiniLauncherDoes) {
  OpenFind();
  Type("memo");
  Key(Qt::Key_Down);
  EXPECT_EQ(Looks(), "RS........");
  Key(Qt::Key_Down);  // the last stays chosen
  EXPECT_EQ(find->Chosen(), 2);
  Key(Qt::Key_Up);
  // The first Up goes from row 2 to row 1; the second must leave row 1 chosen.
  Key(Qt::Key_Up);
  EXPECT_EQ(Looks(), "SR........");
  Key(Qt::Key_Return);
  // One start makes two calls: the change to the app's folder first, then the opening.
  ASSERT_EQ(test.shell.calls.size(), 2u);
  EXPECT_EQ(test.shell.calls[0].what, "cd");
  EXPECT_EQ(test.shell.calls[0].target, "/work/memo");
  EXPECT_EQ(test.shell.calls[1].target, "/apps/red");
  EXPECT_EQ(test.shell.calls[1].workDir, "/work/memo");
  EXPECT_FALSE(find->IsLoaded());
  EXPECT_TRUE(test.dialogs.messages.empty());
  // The start is counted: the next opening puts it first for nothing typed.
  OpenFind();
  // With nothing typed only started apps are listed, so ﾒﾓﾘ監視, never started, is absent.
  EXPECT_EQ(Titles(), QStringList{"メモ帳"});
  EXPECT_EQ(Looks(), "S.........");
}

TEST_F(FrmFindTest, ShiftEnterKeepsItOpenAndAFailedStartShowsTheLaunchersMessage) {
  OpenFind();
  Type("fire");
  // Queued before the key, as the answer the shell gives to the coming start.
  test.shell.openResults.push_back(kShellNoAssociation);
  Key(Qt::Key_Return, Qt::ShiftModifier);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "関連付けされていません");
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_EQ(test.dialogs.messages[0].title, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");
  EXPECT_TRUE(find->IsLoaded());
  std::vector<StartCount> counts;
  QString error;
  ASSERT_TRUE(ReadStartCounts(test.state.gStartsFile, &counts, &error));
  EXPECT_TRUE(counts.empty());  // a failed start is no start
  Key(Qt::Key_Escape);
  EXPECT_FALSE(find->IsLoaded());
}

TEST_F(FrmFindTest, AClickOnARowStartsItAndTheCrossCloses) {
  OpenFind();
  Type("memo");
  Click(Window(), 100, RowTop(2) + 8, Qt::RightButton);  // only the left button starts
  EXPECT_TRUE(Opened().isEmpty());
  Click(Window(), 100, RowTop(3) + 8);  // an empty row
  EXPECT_TRUE(Opened().isEmpty());
  // Row 1 is still the chosen one, so this shows that a click starts the row under the pointer.
  Click(Window(), 100, RowTop(2) + 8);
  EXPECT_EQ(Opened(), QStringList{"/apps/green"});
  EXPECT_FALSE(find->IsLoaded());

  OpenFind();
  Click(Window(), kFindWidth - 15, 14);
  EXPECT_FALSE(find->IsLoaded());
}

TEST_F(FrmFindTest, AGroupFoundByItsNameAsksForItsMiniLauncher) {
  OpenFind();
  // The hyphen stands for the long vowel mark of ゲーム. テトリス is not listed, because an app is not
  // found by its group's name.
  Type("ge-mu");
  ASSERT_EQ(Titles(), QStringList{"ゲーム"});
  EXPECT_EQ(At(9 + 8, RowTop(1) + 10), kBlue);  // the group's icon
  Key(Qt::Key_Return);
  EXPECT_EQ(openedGroups, QStringList{"ゲーム"});
  EXPECT_FALSE(find->IsLoaded());
  EXPECT_TRUE(test.shell.calls.empty());
}

TEST_F(FrmFindTest, AProfileThatCannotBeReadIsToldAndTheWindowStaysClosed) {
  // A folder where the file should be: it exists and cannot be read, for root too.
  QFile::remove(test.GpIni());
  // mkdir fails while the file still exists, so the removal has to come first.
  ASSERT_TRUE(QDir().mkdir(test.GpIni()));
  // Built by hand, because OpenFind asserts that loading succeeds.
  find = std::make_unique<FrmFind>(*platform, test.state, *bar);
  EXPECT_FALSE(find->Load());
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("を読めません"));
}

}  // namespace
}  // namespace qx::test
