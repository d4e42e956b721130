#include "bar_fixture.h"

namespace qx::test {
namespace {

using BarCommandsTest = BarTest;

TEST_F(BarCommandsTest, PressSinksAndReleaseRaises) {
  StartBar();
  Press(Window(), 600, 5);
  EXPECT_EQ(test.state.gGroupHit, 34);
  EXPECT_EQ(At(595, 1), kShadow);  // sunken: dark top left
  Release(Window(), 600, 5);
  EXPECT_EQ(test.state.gGroupHit, 0);
  EXPECT_EQ(At(595, 1), kWhite);
}

TEST_F(BarCommandsTest, ReleaseOnAnotherAreaRunsNothing) {
  StartBar();
  Press(Window(), 600, 14);   // next page
  Release(Window(), 567, 9);  // over the standard tools
  EXPECT_EQ(test.state.gPage, 1);
  EXPECT_EQ(test.state.gGroupHit, 0);
  Press(Window(), 620, 5);    // end
  Release(Window(), 620, 30);  // below the bar
  EXPECT_EQ(test.desktop.quits, 0);
}

TEST_F(BarCommandsTest, WhileTheMiniLauncherIsOpenEveryPressBeeps) {
  StartBar();
  test.state.gAppOpen = true;
  const Colour before = At(595, 1);
  Click(Window(), 600, 14);
  Click(Window(), 0, 0);
  EXPECT_EQ(test.dialogs.beeps, 2);
  EXPECT_EQ(At(595, 1), before);
  EXPECT_EQ(test.state.gPage, 1);
}

TEST_F(BarCommandsTest, PressesDuringAPageLoadAreRefused) {
  StartBar(IniBytes({"[Gp31]", "GpName=a"}));
  bool pressedDuringLoad = false;
  test.fakeIcons.onAsk = [&] {
    if (pressedDuringLoad) return;
    pressedDuringLoad = true;
    EXPECT_TRUE(bar->IsBusy());
    Press(Window(), 620, 14);
  };
  ClickArea(600, 14);
  EXPECT_TRUE(pressedDuringLoad);
  EXPECT_FALSE(bar->IsBusy());
  EXPECT_EQ(test.state.gGroupHit, 0);
  EXPECT_EQ(test.state.gUpDown, "B");
}

TEST_F(BarCommandsTest, SwitchesChangeTheIndicatorOnly) {
  StartBar();
  ClickArea(620, 14);
  EXPECT_EQ(test.state.gUpDown, "T");
  EXPECT_EQ(At(620, 12), kWhite);
  ClickArea(620, 14);
  EXPECT_EQ(test.state.gUpDown, "B");
  EXPECT_EQ(At(620, 12), kShadow);
  ClickArea(620, 14, Qt::RightButton);
  EXPECT_EQ(test.state.gHyoji, "N");
  EXPECT_EQ(At(620, 14), 0xC000C0u);
  ClickArea(620, 14, Qt::RightButton);
  EXPECT_EQ(test.state.gHyoji, "F");
  EXPECT_EQ(At(620, 14), 0xC0C000u);
  EXPECT_TRUE(FileBytes(test.GpIni()).isEmpty());
}

TEST_F(BarCommandsTest, ExplorerStartsTheFileManagerAndReportsAFailure) {
  StartBar();
  ClickArea(585, 9);
  ASSERT_EQ(test.shell.calls.size(), 1u);
  EXPECT_EQ(test.shell.calls[0].what, "filemanager");
  EXPECT_TRUE(test.dialogs.messages.empty());

  test.shell.fileManagerError = QStringLiteral("no file manager");
  ClickArea(585, 9);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("no file manager"));
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_EQ(test.desktop.quits, 0);
}

TEST_F(BarCommandsTest, RightClickOnEndDoesNotEnd) {
  StartBar();
  ClickArea(620, 5, Qt::RightButton);
  EXPECT_EQ(test.desktop.quits, 0);
}

}  // namespace
}  // namespace qx::test
