// The mini launcher's keyboard: a highlight drawn as the pressed look, the
// fives, and starting rows as a left click does.
#include "minilauncher_fixture.h"

namespace qx::test {
namespace {

// Group 35 with apps 1, 2, 4 titled, 3 without a title, 6 on the next five.
QByteArray Group() {
  return IniBytes({"[Gp35]", "AppName1=一", "ExeName1=/apps/one", "AppName2=二",
                   "ExeName2=/apps/two", "WorkDir2=/work/2", "ExeName3=/apps/three", "AppName4=四",
                   "ExeName4=/apps/four", "AppName6=六", "ExeName6=/apps/six"});
}

class AppKeysTest : public MiniLauncherTest {
 protected:
  // The bevel of row: true when sunken (dark top-left), false when raised.
  bool Sunken(int row) {
    const int top = 18 * row + 1;
    const Colour topLeft = At(1, top);
    const Colour bottomRight = At(18, top + 17);
    EXPECT_TRUE((topLeft == kShadow && bottomRight == kWhite) ||
                (topLeft == kWhite && bottomRight == kShadow))
        << "row " << row << " has neither look";
    return topLeft == kShadow;
  }
  std::vector<int> SunkenRows() {
    std::vector<int> rows;
    for (int row = 1; row <= 5; ++row) {
      if (Sunken(row)) rows.push_back(row);
    }
    return rows;
  }
  QStringList Started() {
    QStringList targets;
    for (const ShellCall& call : test.shell.calls) {
      if (call.what == "open") targets << call.target;
    }
    return targets;
  }
};

TEST_F(AppKeysTest, UpAndDownMoveAPressedLookOverTheRowsAndStopAtTheEnds) {
  Open("35", 5, Group());
  const Colour iconPixel = At(9, IconBoxTop(1) + 8);
  EXPECT_EQ(SunkenRows(), std::vector<int>{});
  KeyDown(Window(), Qt::Key_Down);
  EXPECT_EQ(SunkenRows(), std::vector<int>{1});
  EXPECT_EQ(app->HighlightedRow(), 1);
  EXPECT_EQ(At(9, IconBoxTop(1) + 8), iconPixel);  // the icon stays as it was
  for (int i = 0; i < 6; ++i) KeyDown(Window(), Qt::Key_Down);
  EXPECT_EQ(SunkenRows(), std::vector<int>{5});
  KeyDown(Window(), Qt::Key_Up);
  EXPECT_EQ(SunkenRows(), std::vector<int>{4});
  for (int i = 0; i < 6; ++i) KeyDown(Window(), Qt::Key_Up);
  EXPECT_EQ(SunkenRows(), std::vector<int>{1});
  EXPECT_EQ(test.state.gAppHit, 0);
  EXPECT_TRUE(test.shell.calls.empty());

  // The first step up lands on the last row.
  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_Up);
  EXPECT_EQ(SunkenRows(), std::vector<int>{5});
}

TEST_F(AppKeysTest, PageDownAndPageUpShowTheOtherFivesUnderTheSameHighlight) {
  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_Down);
  KeyDown(Window(), Qt::Key_PageDown);
  EXPECT_EQ(test.state.gAppTop, 6);
  EXPECT_EQ(test.state.gAppNames[1], "六");
  EXPECT_EQ(SunkenRows(), std::vector<int>{1});
  KeyDown(Window(), Qt::Key_Return);
  EXPECT_EQ(Started(), QStringList{"/apps/six"});

  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_PageUp);  // at the first five: nothing
  EXPECT_EQ(test.state.gAppTop, 1);
  KeyDown(Window(), Qt::Key_PageDown);
  KeyDown(Window(), Qt::Key_PageUp);
  EXPECT_EQ(test.state.gAppTop, 1);
  EXPECT_EQ(test.state.gAppNames[1], "一");
}

TEST_F(AppKeysTest, EnterStartsTheHighlightedRowAndShiftEnterKeepsTheColumnOpen) {
  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_Return);  // nothing highlighted: nothing starts
  EXPECT_TRUE(test.shell.calls.empty());
  KeyDown(Window(), Qt::Key_Down);
  KeyDown(Window(), Qt::Key_Down);
  KeyDown(Window(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Started(), QStringList{"/apps/two"});
  EXPECT_EQ(test.shell.calls.back().workDir, "/work/2");
  EXPECT_TRUE(app->IsLoaded());
  EXPECT_EQ(test.state.gAppHit, 0);
  EXPECT_EQ(SunkenRows(), std::vector<int>{2});

  KeyDown(Window(), Qt::Key_Up);
  KeyDown(Window(), Qt::Key_Enter);  // the keypad's Enter
  EXPECT_EQ(Started(), (QStringList{"/apps/two", "/apps/one"}));
  EXPECT_FALSE(app->IsLoaded());
  EXPECT_FALSE(test.state.gAppOpen);
  EXPECT_EQ(tipClosings, 2);  // at the load and at the start, as for a click

  // Shift with Ctrl closes the column, as it does for a click.
  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_Down);
  KeyDown(Window(), Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_FALSE(app->IsLoaded());
}

TEST_F(AppKeysTest, DigitKeysStartTheirRowsAsALeftClick) {
  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_4, Qt::ShiftModifier);
  KeyDown(Window(), Qt::Key_1);
  EXPECT_EQ(Started(), (QStringList{"/apps/four", "/apps/one"}));
  EXPECT_FALSE(app->IsLoaded());

  // 6 to 9 and 0 are no rows.
  Open("35", 5, Group());
  for (Qt::Key key : {Qt::Key_0, Qt::Key_6, Qt::Key_9}) KeyDown(Window(), key);
  EXPECT_EQ(Started().size(), 2);
  EXPECT_TRUE(app->IsLoaded());
}

TEST_F(AppKeysTest, AKeyOnARowWithoutTitleOpensItsSettingsAsAClickDoes) {
  Open("Tool", 32, IniBytes({"[GpTool]", "ExeName1=/apps/one"}));
  KeyDown(Window(), Qt::Key_1);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "95標準ﾂｰﾙは\n設定できません");
  EXPECT_TRUE(app->IsLoaded());
  EXPECT_EQ(test.state.gAppHit, 0);
}

TEST_F(AppKeysTest, AClickTakesOverFromTheHighlight) {
  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_Down);
  KeyDown(Window(), Qt::Key_Down);
  Press(Window(), 9, RowY(4));
  EXPECT_EQ(SunkenRows(), std::vector<int>{4});  // the press alone
  Release(Window(), 9, RowY(4));
  EXPECT_EQ(Started(), QStringList{"/apps/four"});
  EXPECT_FALSE(app->IsLoaded());

  // After a click with Shift the keys start from no highlight again.
  Open("35", 5, Group());
  KeyDown(Window(), Qt::Key_Down);
  ClickRow(2, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(SunkenRows(), std::vector<int>{});
  KeyDown(Window(), Qt::Key_Return);
  EXPECT_EQ(Started(), (QStringList{"/apps/four", "/apps/two"}));
}

}  // namespace
}  // namespace qx::test
