/*
 * Checks how the bar shows groups in pages of 30 cells by reading pixels back from what was drawn.
 * SetUp registers the fake icons first, because StartBar already draws the first page. Group n
 * lands in slot n - 30 * (page - 1), so group 33 is slot 3 of page 2. The tests change page by
 * clicks, by direct calls or by writing gPage, then compare slots, names and the list of icons
 * asked for.
 */
#include <set>

#include "bar_fixture.h"

namespace qx::test {
namespace {

// A Colour holds blue in the high byte and red in the low one, so 0x0000FF is pure red.
constexpr Colour kRed = 0x0000FF;
constexpr Colour kGreen = 0x00FF00;

class GroupPageTest : public BarTest {
 protected:
  void SetUp() override {
    test.fakeIcons.iconsByFileAndIndex[{"/icons/a.ico", 0}] = SolidIcon(kRed);
    test.fakeIcons.iconsByFileAndIndex[{"/icons/a.ico", 2}] = SolidIcon(kGreen);
  }
  // Every pixel of the icon place of slot i has the colour.
  bool SlotIs(int slot, Colour colour) {
    // Cells are 18 pixels apart and an icon is 16 wide, which leaves one bevel line on each side:
    // slot 1 covers x 2 to 17, slot 2 covers 20 to 35.
    const int a = 18 * slot - 16;
    for (int y = 2; y <= 17; ++y) {
      for (int x = a; x <= a + 15; ++x) {
        if (At(x, y) != colour) return false;
      }
    }
    return true;
  }
};

TEST_F(GroupPageTest, DrawsNamedGroupsIconsInTheirCells) {
  // With 256 colours an empty cell is plain face grey, so a missing icon can be compared with a
  // fixed colour.
  test.screen.colours = 256;
  StartBar(
      IniLines({"[Gp1]", "GpName=一", "IconName=/icons/a.ico", "IconNo=", "[Gp30]", "GpName=三十",
                "IconName=/icons/a.ico", "IconNo=2", "[Gp5]", "IconName=/icons/a.ico", "IconNo=0",
                "[Gp7]", "GpName=七", "IconName=/icons/a.ico", "IconNo=x1"}));
  EXPECT_EQ(test.state.gGroupNames[1], "一");
  EXPECT_TRUE(SlotIs(1, kRed));       // empty IconNo: icon 0
  EXPECT_TRUE(SlotIs(30, kGreen));    // icon 2, at (524, 2)
  EXPECT_TRUE(SlotIs(5, kFaceGrey));  // no name: no group, no icon
  EXPECT_TRUE(SlotIs(7, kRed));       // not a whole number: icon 0
  // The bevels around the icon stay.
  EXPECT_EQ(At(1, 1), kWhite);
  EXPECT_EQ(At(18, 18), kShadow);
}

TEST_F(GroupPageTest, PageTwoStartsAtGroup31) {
  test.screen.colours = 256;
  StartBar(IniLines({"[Gp31]", "GpName=三十一", "IconName=/icons/a.ico", "[Gp60]", "GpName=六十"}));
  ClickArea(600, 14);  // next page
  EXPECT_EQ(test.state.gPage, 2);
  EXPECT_EQ(test.state.gGroupNames[1], "三十一");
  EXPECT_EQ(test.state.gGroupNames[30], "六十");
  EXPECT_TRUE(SlotIs(1, kRed));
  ClickArea(600, 5);  // previous page
  EXPECT_EQ(test.state.gPage, 1);
  // Group 1 is not in the ini text, so the empty name shows that page 2's names do not linger
  // after paging back.
  EXPECT_TRUE(test.state.gGroupNames[1].isEmpty());
  EXPECT_TRUE(SlotIs(1, kFaceGrey));
}

TEST_F(GroupPageTest, CellsShareOneLightColourPerLoadAboveTwoHundredFiftySixColours) {
  test.screen.colours = 65536;
  StartBar();
  std::set<Colour> perLoad;
  // Each round looks at the load made before it: StartBar's in round 0, then the one that ended
  // the previous round. A colour may repeat by chance, so the final check needs just two different
  // ones among the four.
  for (int load = 0; load < 4; ++load) {
    const Colour first = At(2, 2);
    for (int slot = 1; slot <= 30; ++slot) EXPECT_TRUE(SlotIs(slot, first)) << slot;
    for (int component : {RedOf(first), GreenOf(first), BlueOf(first)}) {
      EXPECT_GE(component, 200);
      EXPECT_LE(component, 255);
    }
    perLoad.insert(first);
    bar->LoadGroupPage();
  }
  EXPECT_GT(perLoad.size(), 1u);
}

TEST_F(GroupPageTest, TwoHundredFiftySixColoursKeepTheFaceGrey) {
  test.screen.colours = 256;
  StartBar();
  for (int slot = 1; slot <= 30; ++slot) EXPECT_TRUE(SlotIs(slot, kFaceGrey)) << slot;
}

TEST_F(GroupPageTest, PagingStopsAtTheFirstAndLastPage) {
  StartBar(IniLines({"[Gp1]", "GpName=a"}));
  // Values from before the click: a needless reload could show as further icon requests or as new
  // cell colours even though gPage stayed the same.
  const qsizetype asked = test.fakeIcons.asked.size();
  const Colour cells = At(2, 2);
  ClickArea(600, 5);  // previous on page 1
  EXPECT_EQ(test.state.gPage, 1);
  EXPECT_EQ(test.fakeIcons.asked.size(), asked);
  EXPECT_EQ(At(2, 2), cells);

  test.state.gPage = 99;
  bar->LoadGroupPage();
  const qsizetype asked99 = test.fakeIcons.asked.size();
  const Colour cells99 = At(2, 2);
  ClickArea(600, 14);  // next on page 99
  EXPECT_EQ(test.state.gPage, 99);
  EXPECT_EQ(test.fakeIcons.asked.size(), asked99);
  EXPECT_EQ(At(2, 2), cells99);
}

TEST_F(GroupPageTest, JumpToPageHundredKeepsThePageShown) {
  StartBar();
  const qsizetype asked = test.fakeIcons.asked.size();
  // gPage already holds the target of the jump, and the argument is the page to fall back to.
  // Target 100 is past the last page, so gPage returns to 3 and no icon is asked for; target 99 is
  // kept.
  test.state.gPage = 100;
  bar->ShowJumpedPage(3);
  EXPECT_EQ(test.state.gPage, 3);
  EXPECT_EQ(test.fakeIcons.asked.size(), asked);
  test.state.gPage = 99;
  bar->ShowJumpedPage(3);
  EXPECT_EQ(test.state.gPage, 99);
}

TEST_F(GroupPageTest, IconsThatNeedTheInstalledAppsFollowTheFirstPage) {
  constexpr Colour kBlue = 0xFF0000;
  test.screen.colours = 256;
  test.fakeIcons.needApps << "/bin/tool";
  test.fakeIcons.iconsByFileAndIndex[{"/bin/tool", 0}] = SolidIcon(kBlue);
  const QByteArray groups =
      IniLines({"[Gp1]", "GpName=一", "IconName=/icons/a.ico", "[Gp2]", "GpName=二",
                "IconName=/bin/tool", "[Gp33]", "GpName=三十三", "IconName=/bin/tool"});
  StartBar(groups);
  EXPECT_TRUE(SlotIs(1, kRed));
  EXPECT_TRUE(SlotIs(2, kFaceGrey));  // its background, nothing drawn over it
  test.desktop.DoEvents();
  EXPECT_TRUE(SlotIs(2, kBlue));
  // Later pages draw them at once.
  ClickArea(600, 14);
  EXPECT_TRUE(SlotIs(3, kBlue));
  EXPECT_TRUE(SlotIs(2, kFaceGrey));

  // A page shown before they were drawn drops them.
  bar.reset();
  StartBar(groups);
  bar->NextPage();
  test.desktop.DoEvents();
  // Page 2 has no group 32, so blue here would be group 2's late icon from page 1 drawn onto the
  // wrong page.
  EXPECT_TRUE(SlotIs(2, kFaceGrey));
  EXPECT_TRUE(SlotIs(3, kBlue));
}

}  // namespace
}  // namespace qx::test
