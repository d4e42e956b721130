/*
 * Drives the column of five app rows with mouse and key events and checks what that leaves behind:
 * the row arrays in test.state, pixels of the canvas, calls to the fake shell and messages. A test
 * opens the column on a group, mostly with profile bytes of its own, then clicks and compares.
 * Rows count from 1 to 5, and row r shows app gAppTop + r - 1, so paging moves gAppTop by five and
 * reads the profile again. gAppHit marks the pressed row and is back at 0 once the click is over.
 */
#include "minilauncher_fixture.h"
#include "profile/ini_store.h"

namespace qx::test {
namespace {

using FormAppTest = MiniLauncherTest;

// Group 35 (page 2, slot 5) with apps 1 to 10; group 34 is a neighbour that
// must not leak in.
QByteArray Group35() {
  // The gaps matter: app 3 has no title, app 5 has no executable, and apps 4 and 7 to 9 are
  // absent. After paging, row 2 goes from 二 to nothing, which shows that old values are cleared.
  return IniBytes({"[Gp34]", "AppName1=隣", "ExeName1=/x/neighbour", "[Gp35]", "AppName1=一",
                   "ExeName1=/apps/red", "WorkDir1=/work/1", "AppName2=二", "ExeName2=/apps/green",
                   "ExeName3=/apps/blue", "AppName5=五", "WorkDir5=/work/5", "AppName6=六",
                   "ExeName6=/apps/blue", "WorkDir6=/work/6", "AppName10=十",
                   "ExeName10=/apps/red"});
}

// Gives each executable a plain colour of its own, so the colour of an icon box tells which
// executable the icon came from.
class FormAppRowsTest : public FormAppTest {
 protected:
  void SetUp() override {
    FormAppTest::SetUp();
    test.fakeIcons.iconsByFileAndIndex[{"/apps/red", 0}] = SolidIcon(kRed);
    test.fakeIcons.iconsByFileAndIndex[{"/apps/green", 0}] = SolidIcon(kGreen);
    test.fakeIcons.iconsByFileAndIndex[{"/apps/blue", 0}] = SolidIcon(kBlue);
  }
  // Takes the row from 1, as the arrays are used. A failure is reported at these lines, so only
  // the streamed number tells which row was wrong.
  void ExpectRow(int row, const QString& name, const QString& exe, const QString& dir) {
    const auto r = static_cast<size_t>(row);
    EXPECT_EQ(test.state.gAppNames[r], name) << "row " << row;
    EXPECT_EQ(test.state.gExeNames[r], exe) << "row " << row;
    EXPECT_EQ(test.state.gWorkDirs[r], dir) << "row " << row;
  }
};

TEST_F(FormAppRowsTest, ShowsTheFirstFiveAppsOfTheGroupAndThenTheNextFive) {
  Open("35", 5, Group35());
  EXPECT_TRUE(test.state.gAppOpen);
  EXPECT_TRUE(app->IsLoaded());
  EXPECT_EQ(test.state.gAppTop, 1);
  EXPECT_EQ(tipClosings, 1);
  ExpectRow(1, "一", "/apps/red", "/work/1");
  ExpectRow(2, "二", "/apps/green", "");
  ExpectRow(3, "", "/apps/blue", "");
  ExpectRow(4, "", "", "");
  ExpectRow(5, "五", "", "/work/5");
  EXPECT_TRUE(IconBoxIs(1, kRed));
  EXPECT_TRUE(IconBoxIs(2, kGreen));
  EXPECT_TRUE(IconBoxIs(3, kBlue));  // no title, yet an icon
  EXPECT_TRUE(IconBoxIs(4, kFaceGrey));
  // App 5 has a title but no executable and stays as grey as the absent app 4: the icon hangs on
  // the executable alone.
  EXPECT_TRUE(IconBoxIs(5, kFaceGrey));
  EXPECT_EQ(At(1, 19), kWhite);  // rows raised round their icons
  // Row 1 spans y 19 to 36, so this pixel lies on its dark lower edge.
  EXPECT_EQ(At(18, 36), kShadow);

  ClickNextFive();
  EXPECT_EQ(test.state.gAppTop, 6);
  EXPECT_EQ(test.state.gAppHit, 0);
  ExpectRow(1, "六", "/apps/blue", "/work/6");
  ExpectRow(2, "", "", "");
  ExpectRow(5, "十", "/apps/red", "");
  EXPECT_TRUE(IconBoxIs(1, kBlue));
  EXPECT_TRUE(IconBoxIs(2, kFaceGrey));
  EXPECT_TRUE(IconBoxIs(3, kFaceGrey));
  EXPECT_TRUE(IconBoxIs(5, kRed));
  EXPECT_EQ(At(10, 10), kWhite);  // the next-five button is raised again

  ClickPreviousFive();
  EXPECT_EQ(test.state.gAppTop, 1);
  ExpectRow(1, "一", "/apps/red", "/work/1");
  EXPECT_TRUE(IconBoxIs(3, kBlue));
}

TEST_F(FormAppRowsTest, PreviousFiveAtTheFirstFiveDoesNothing) {
  Open("35", 5, Group35());
  // A change behind the column's back shows only when it reads again.
  WriteIni("Gp35", "AppName1", "変更", test.GpIni());
  // The count of icon lookups shows whether the rows were filled again, even where the values
  // would come out the same.
  const qsizetype lookups = test.fakeIcons.asked.size();
  ClickPreviousFive();
  EXPECT_EQ(test.state.gAppTop, 1);
  EXPECT_EQ(test.state.gAppNames[1], "一");
  EXPECT_EQ(test.fakeIcons.asked.size(), lookups);
  // Going on and back does read the profile. This proves that the new title was on disk all along
  // and that the first click left the rows alone.
  ClickNextFive();
  ClickPreviousFive();
  EXPECT_EQ(test.state.gAppNames[1], "変更");
}

TEST_F(FormAppRowsTest, NextFiveStopsAtTheLastSixteenBitFive) {
  Open("35", 5, IniBytes({"[Gp35]", "AppName32770=最後", "ExeName32770=/apps/red"}));
  // Set by hand, since clicking there from 1 would take (32756 - 1) / 5 = 6551 clicks.
  test.state.gAppTop = 32756;
  ClickNextFive();
  EXPECT_EQ(test.state.gAppTop, 32761);
  ClickNextFive();
  EXPECT_EQ(test.state.gAppTop, 32766);
  ExpectRow(5, "最後", "/apps/red", "");
  EXPECT_TRUE(IconBoxIs(5, kRed));
  // Another step would make the top 32771, above the largest signed 16-bit number, 32767, so
  // nothing moves. The limit holds for the top only: row 5 shows app 32766 + 4 = 32770.
  ClickNextFive();
  EXPECT_EQ(test.state.gAppTop, 32766);
  ExpectRow(5, "最後", "/apps/red", "");
  EXPECT_TRUE(app->IsLoaded());
}

TEST_F(FormAppRowsTest, AReleaseAwayFromThePressedAreaOnlyRaisesItAgain) {
  Open("35", 5, Group35());
  struct Away {
    int x, y;
  };
  // The points are another row, the close area, the previous-five button and a place below the 110
  // pixel high window. None of them may act on a press that began on row 1.
  for (const Away away : {Away{9, RowY(2)}, Away{9, 5}, Away{5, 14}, Away{9, 300}}) {
    Press(Window(), 9, RowY(1));
    EXPECT_EQ(test.state.gAppHit, 1);
    EXPECT_EQ(At(1, 19), kShadow);  // sunken
    Release(Window(), away.x, away.y);
    EXPECT_EQ(test.state.gAppHit, 0);
    EXPECT_EQ(At(1, 19), kWhite);
  }
  EXPECT_TRUE(test.shell.calls.empty());
  EXPECT_TRUE(test.dialogs.messages.empty());
  EXPECT_EQ(test.state.gAppTop, 1);
  EXPECT_TRUE(app->IsLoaded());
}

TEST_F(FormAppRowsTest, ALeftClickStartsTheAppAndClosesUnlessShiftAloneIsHeld) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    bool staysOpen;
  };
  // Shift has to be the only modifier; testing just for the Shift bit would fail the last two
  // cases.
  for (const Case c : {Case{Qt::NoModifier, false}, Case{Qt::ShiftModifier, true},
                       Case{Qt::ShiftModifier | Qt::ControlModifier, false},
                       Case{Qt::ShiftModifier | Qt::AltModifier, false}}) {
    test.shell.calls.clear();
    tipClosings = 0;
    Open("35", 5, Group35());
    ClickRow(1, Qt::LeftButton, c.modifiers);
    ASSERT_EQ(test.shell.calls.size(), 2u);
    // The folder is changed before the start, and the start is given the same folder again.
    EXPECT_EQ(test.shell.calls[0].what, "cd");
    EXPECT_EQ(test.shell.calls[0].target, "/work/1");
    EXPECT_EQ(test.shell.calls[1].what, "open");
    EXPECT_EQ(test.shell.calls[1].target, "/apps/red");
    EXPECT_EQ(test.shell.calls[1].workDir, "/work/1");
    EXPECT_EQ(app->IsLoaded(), c.staysOpen);
    EXPECT_EQ(test.state.gAppOpen, c.staysOpen);
    EXPECT_EQ(Window().IsVisible(), c.staysOpen);
    // The load counts once, and a start that closes the column counts once more.
    EXPECT_EQ(tipClosings, c.staysOpen ? 1 : 2);
    EXPECT_EQ(test.state.gAppHit, 0);
  }
}

TEST_F(FormAppRowsTest, AFailedStartClosesTheColumnAsWell) {
  // Makes the start fail for want of an associated program. The column closes although nothing
  // runs.
  test.shell.openResults = {kShellNoAssociation};
  Open("35", 5, Group35());
  ClickRow(2);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "関連付けされていません");
  EXPECT_FALSE(app->IsLoaded());
}

TEST_F(FormAppRowsTest, TheStandardToolsCannotBeEdited) {
  // The title in [Gp35] must not reach this group, or row 2 would not be the empty row that the
  // clicks below need.
  Open("Tool", 32,
       IniBytes({"[GpTool]", "AppName1=メモ帳", "ExeName1=/apps/red", "[Gp35]", "AppName2=x"}));
  ClickRow(1, Qt::RightButton);  // a filled row
  ClickRow(2, Qt::LeftButton);   // an empty row
  ClickRow(2, Qt::RightButton);
  ASSERT_EQ(test.dialogs.messages.size(), 3u);
  for (const ShownMessage& message : test.dialogs.messages) {
    EXPECT_EQ(message.text, "95標準ﾂｰﾙは\n設定できません");
    EXPECT_EQ(message.style, kMbOk);
    EXPECT_EQ(message.title, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");
  }
  EXPECT_TRUE(test.shell.calls.empty());
  EXPECT_TRUE(app->IsLoaded());
  EXPECT_EQ(test.state.gAppHit, 0);
  // A left click on a titled row of the standard tools starts it.
  ClickRow(1);
  ASSERT_EQ(test.shell.calls.size(), 1u);
  EXPECT_EQ(test.shell.calls[0].target, "/apps/red");
}

TEST_F(FormAppTest, HangsUnderTheCellThatOpenedIt) {
  struct Case {
    QString tool;
    int slot;
    int offset;
  };
  // Cells are 18 pixels apart: slot 30 gives 29 * 18 = 522 and slot 32 gives 31 * 18 = 558. Forms
  // count 15 units to the pixel, so 300 by 1650 units make a canvas of 20 by 110.
  for (const Case& c : {Case{"1", 1, 0}, Case{"30", 30, 522}, Case{"Tool", 32, 558}}) {
    Open(c.tool, c.slot);
    EXPECT_EQ(Window().Left(), (kBarLeftPixels + c.offset) * 15) << c.slot;
    EXPECT_EQ(Window().Top(), 20 * 15);
    EXPECT_EQ(Window().Width(), 300);
    EXPECT_EQ(Window().Height(), 1650);
    EXPECT_EQ(Window().Canvas().Width(), 20);
    EXPECT_EQ(Window().Canvas().Height(), 110);
    EXPECT_TRUE(Window().IsVisible());
  }
}

TEST_F(FormAppTest, DrawsTheFrameAndTheHeadGlyphs) {
  Open("35", 5);
  // '#' black, 'o' white, '+' dark grey, '.' face grey.
  const char* const kHead[] = {
      "####################", "#ooooooooooooooooo.#", "#o................+#",
      "#o...#.o....o.#...+#", "#o....##oooo##....+#", "#o......oooo......+#",
      "#o....oo####oo....+#", "#o...o##....##o...+#", "#o...#........#...+#",
      "#.+++++++++++++++++#", "#oooooooo.oooooooo.#", "#o.......+o.......+#",
      "#o...o#..+o..#o...+#", "#o..o##..+o..##o..+#", "#o..###..+o..###..+#",
      "#o..o##..+o..##o..+#", "#o...o#..+o..#o...+#", "#o.......+o.......+#",
      "#.++++++++.++++++++#", "#ooooooooooooooooo.#"};
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const char want = kHead[y][x];
      const Colour colour = want == '#'   ? kBlack
                            : want == 'o' ? kWhite
                            : want == '+' ? kShadow
                                          : kFaceGrey;
      EXPECT_EQ(At(x, y), colour) << "at (" << x << ", " << y << ")";
    }
  }
  for (int y = 0; y < 110; ++y) {
    EXPECT_EQ(At(0, y), kBlack);
    EXPECT_EQ(At(19, y), kBlack);
  }
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(x, 109), kBlack);
  // Rows repeat every 18 pixels from y 19, so row 5 starts at 19 + 4 * 18 = 91 and ends at 108,
  // just above the bottom line.
  EXPECT_EQ(At(1, 91), kWhite);  // row 5
  EXPECT_EQ(At(17, 108), kShadow);
  EXPECT_EQ(At(18, 91), kFaceGrey);
}

TEST_F(FormAppTest, EscapeAndTheCloseAreaUnload) {
  Open("35", 5);
  // Shift does not keep the column open here, unlike at a start.
  KeyDown(Window(), Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_FALSE(app->IsLoaded());
  EXPECT_FALSE(test.state.gAppOpen);
  EXPECT_FALSE(Window().IsVisible());

  Open("35", 5);
  Click(Window(), 9, 5);
  EXPECT_FALSE(app->IsLoaded());
  EXPECT_FALSE(test.state.gAppOpen);
  EXPECT_EQ(tipClosings, 2);  // only at each load
}

}  // namespace
}  // namespace qx::test
