// What a swap does to Gp.INI and to the bar's cells.
#include <sys/stat.h>

#include <QFile>

#include "profile/schema.h"
#include "swap_fixture.h"

namespace qx::test {
namespace {

// Drives the swap dialog against a given profile and checks what the swap leaves in the file, the
// bar's cells, the loaded group names and the messages shown. The tests follow one order: StartBar
// takes the profile bytes, a lambda passed to Run types two numbers and clicks the swap button,
// and the results are compared once Run has returned. Pure file effects are rows of a table that
// one test loops over. Cases needing drawn icons, a missing final line end or a write failure have
// tests of their own.
struct FileCase {
  const char* name;
  // Text rather than a number, so that "0037" reaches the field with its zeros and must still
  // match [Gp37].
  const char* first;
  const char* second;
  std::initializer_list<const char*> before;
  // The whole file expected afterwards, not just the two groups, so a change to a bystander such
  // as [Settei] or [Gp3] fails the case too.
  std::initializer_list<const char*> after;
};

// Each profile before and after swapping the two numbers through the dialog.
const FileCase kFileCases[] = {
    {"keys move in their order, values byte for byte",
     "1",
     "2",
     {"[Settei]", "UpDown=B", "[Gp1]", "GpName=一", "AppName1=a=b", "ExeName1=", "WorkDir1= /x ",
      "[Gp2]", "GpName=二", "AppName3=\"q\"", "[Gp3]", "GpName=三"},
     {"[Settei]", "UpDown=B", "[Gp1]", "GpName=二", "AppName3=\"q\"", "[Gp2]", "GpName=一",
      "AppName1=a=b", "ExeName1=", "WorkDir1= /x ", "[Gp3]", "GpName=三"}},
    {"blank lines inside a section go, the one before the next header stays",
     "1",
     "2",
     {"[Gp1]", "GpName=一", "", "IconNo=1", "", "[Gp2]", "GpName=二"},
     {"[Gp1]", "GpName=二", "", "[Gp2]", "GpName=一", "IconNo=1"}},
    {"a missing section moves the group",
     "1",
     "5",
     {"[Gp1]", "GpName=一", "[Gp2]", "GpName=二"},
     {"[Gp2]", "GpName=二", "[Gp5]", "GpName=一"}},
    {"the same number twice keeps the keys and drops blank lines",
     "2",
     "2",
     {"[Gp2]", "GpName=二", "", "IconNo=3", "[Gp3]"},
     {"[Gp2]", "GpName=二", "IconNo=3", "[Gp3]"}},
    {"leading zeros name the same group",
     "0037",
     "1",
     {"[Gp1]", "GpName=一", "[Gp37]", "GpName=三七"},
     {"[Gp1]", "GpName=三七", "[Gp37]", "GpName=一"}},
    {"a number no page shows keeps the group",
     "9999",
     "3",
     {"[Gp3]", "GpName=三"},
     {"[Gp9999]", "GpName=三"}},
    {"a header in other letter case is swapped, not lost",
     "37",
     "38",
     {"[gp37]", "GpName=一", "[GP38]", "GpName=二"},
     {"[gp37]", "GpName=二", "[GP38]", "GpName=一"}},
    {"comments and lines without = go with their group; a later block of the name goes",
     "1",
     "2",
     {"[Gp1]", "; note", "GpName=一", "stray", "[Gp2]", "GpName=二", "[Gp1]", "GpName=old"},
     {"[Gp1]", "GpName=二", "[Gp2]", "; note", "GpName=一", "stray"}},
    {"the same number twice drops a later block, which an empty first one hid",
     "4",
     "4",
     {"[Gp4]", "[Gp2]", "GpName=二", "[gp4]", "GpName=old"},
     {"[Gp2]", "GpName=二"}},
};

using SwapGroupsTest = SwapTest;

// A missing section counts as an empty group: with 1 and 5 and no [Gp5], the keys of group 1 end
// up under a new [Gp5] at the end of the file and the [Gp1] header goes.
TEST_F(SwapGroupsTest, ExchangesTheSectionsInGpIni) {
  for (const FileCase& c : kFileCases) {
    StartBar(IniLines(c.before));
    EXPECT_TRUE(Run([&] {
      Type(c.first, c.second);
      ClickSwap();
    })) << c.name;
    EXPECT_EQ(GpIni(), IniLines(c.after)) << c.name;
  }
  EXPECT_TRUE(test.dialogs.messages.empty());
}

// IconNo=4 ends the input without a line break but is followed by [Gp1] in the result, so the swap
// has to supply the break or the header would run into the value.
TEST_F(SwapGroupsTest, ASectionLastInTheFileMovesWhole) {
  // No line end after the last value.
  StartBar(Cp932(QStringLiteral("[Gp2]\r\nGpName=二\r\n[Gp1]\r\nGpName=一\r\nIconNo=4")));
  EXPECT_TRUE(Run([&] {
    Type("1", "2");
    ClickSwap();
  }));
  EXPECT_EQ(GpIni(), IniLines({"[Gp2]", "GpName=一", "IconNo=4", "[Gp1]", "GpName=二"}));
}

TEST_F(SwapGroupsTest, TwoMissingNumbersChangeNothingAndClose) {
  const QByteArray before = IniLines({"[Gp1]", "GpName=一"});
  StartBar(before);
  EXPECT_TRUE(Run([&] {
    Type("7", "8");
    ClickSwap();
  }));
  EXPECT_EQ(GpIni(), before);
}

TEST_F(SwapGroupsTest, RedrawsOnlyTheSwappedCellsAndReloadsEveryName) {
  // The key is path plus index. Group 2 asks for index 2 through IconNo=2, while the groups
  // without IconNo are looked up at index 0.
  test.fakeIcons.iconsByFileAndIndex[{"/i/red.ico", 0}] = SolidIcon(0x0000FF);
  test.fakeIcons.iconsByFileAndIndex[{"/i/green.ico", 2}] = SolidIcon(0x00FF00);
  test.fakeIcons.iconsByFileAndIndex[{"/i/blue.ico", 0}] = SolidIcon(0xFF0000);
  StartBar(IniLines({"[Gp1]", "GpName=赤", "IconName=/i/red.ico", "[Gp2]", "GpName=緑",
                     "IconName=/i/green.ico", "IconNo=2", "[Gp3]", "GpName=青",
                     "IconName=/i/blue.ico", "[Gp40]", "IconName=/i/blue.ico"}));
  ASSERT_TRUE(CellIs(1, 0x0000FF));
  ASSERT_TRUE(CellIs(2, 0x00FF00));
  // A mark on cell 5 shows whether anything else was drawn again.
  bar->Window().Canvas().FilledBox(74, 2, 89, 17, 0x123456);
  // The profile has no [Gp9], so this name is cleared only if the swap reloads every name and not
  // just those of groups 1 and 2.
  test.state.gGroupNames[9] = QStringLiteral("stale");

  EXPECT_TRUE(Run([&] {
    Type("1", "2");
    ClickSwap();
  }));
  EXPECT_TRUE(CellIs(1, 0x00FF00));
  EXPECT_TRUE(CellIs(2, 0x0000FF));
  EXPECT_TRUE(CellIs(3, 0xFF0000));
  EXPECT_TRUE(CellIs(5, 0x123456));
  EXPECT_EQ(test.state.gGroupNames[1], "緑");
  EXPECT_EQ(test.state.gGroupNames[2], "赤");
  EXPECT_EQ(test.state.gGroupNames[9], "");

  // Off the page: cell 3 empties; its nameless group with an icon comes
  // back with its icon drawn.
  dialog = std::make_unique<FrmKokan>(test.platform, test.state, bar->Window());
  EXPECT_TRUE(Run([&] {
    Type("3", "40");
    ClickSwap();
  }));
  // Groups 3 and 40 share the blue icon, so the colour stays as it was; the empty name below shows
  // that group 40 has arrived.
  EXPECT_TRUE(CellIs(3, 0xFF0000));
  EXPECT_EQ(test.state.gGroupNames[3], "");
  dialog = std::make_unique<FrmKokan>(test.platform, test.state, bar->Window());
  EXPECT_TRUE(Run([&] {
    Type("3", "41");
    ClickSwap();
  }));
  // There was no [Gp41], so group 3 is left without a section and its cell falls back to the plain
  // face colour.
  EXPECT_TRUE(CellIs(3, kFaceGrey));
  EXPECT_TRUE(CellIs(5, 0x123456));
}

TEST_F(SwapGroupsTest, ASwapThatCannotWriteSaysSoAndLeavesFileAndDialog) {
  const QByteArray before = IniLines({"[Gp1]", "GpName=一", "[Gp2]", "GpName=二"});
  StartBar(before);
  // Made read-only only after StartBar, so that the swap's own write is what fails.
  ASSERT_EQ(chmod(QFile::encodeName(test.GpIni()).constData(), 0444), 0);
  int swapsDuringMessage = 0;
  // Runs while the failed swap is still showing its message. If the nested SwapGroups call were
  // not ignored, it would fail as well and bring up a second message, which the counts of one
  // below rule out.
  test.dialogs.onMessage = [&](const ShownMessage&) {
    // A second request while the first is still running is ignored.
    EXPECT_TRUE(dialog->IsSwapping());
    dialog->SwapGroups();
    ++swapsDuringMessage;
  };
  EXPECT_FALSE(Run([&] {
    Type("1", "2");
    ClickSwap();
    // Checked inside Run, while the dialog is still open: the busy state must end after a failure
    // too, or a retry would be ignored.
    EXPECT_FALSE(dialog->IsSwapping());
    EXPECT_EQ(Field(1)->text(), "1");
  }));
  EXPECT_EQ(GpIni(), before);
  // An assertion that stops the test, since the lines below index messages[0].
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(swapsDuringMessage, 1);
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("Gp.INI"));
}

}  // namespace
}  // namespace qx::test
