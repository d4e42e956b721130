// The dialog's face, its buttons and the icon preview.
#include <QLineEdit>
#include <QWidget>

#include "group_settings_fixture.h"
#include "platform/gio/gio_icon_source.h"

namespace qx::test {
namespace {

// Opens the group settings dialog on a cell of the bar and clicks through it inside its modal
// loop. The clicks change the icon name and number in the shared state, and the tests follow these
// to the preview and, once stored, to the profile and the bar's cell. The order is StartBar,
// OpenOn, Run: OpenOn reads the icon from the profile into the state and needs the bar's window as
// parent. Most tests look icons up in a table of fakes; the last one reads a real icon library.
constexpr Colour kRed = 0x0000FF;
// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red.
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kBlue = 0xFF0000;

// Both corners are included: 177 to 220 by 31 to 50 covers 44 × 20 pixels.
int CountColour(const Surface& surface, int left, int top, int right, int bottom, Colour colour) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += surface.Pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

// The icon file has two icons, red at 0 and green at 1; index 2 is already past its end.
class FrmGpSetteiTest : public GroupSettingsTest {
 protected:
  void SetUp() override {
    test.screen.colours = 256;
    test.fakeIcons.iconsByFileAndIndex[{"/icons/a.ico", 0}] = SolidIcon(kRed);
    test.fakeIcons.iconsByFileAndIndex[{"/icons/a.ico", 1}] = SolidIcon(kGreen);
  }
};

TEST_F(FrmGpSetteiTest, OpensUnderTheBarWithTitleFaceNameAndIcon) {
  StartBar(IniLines({"[Gp35]", "GpName=表計算", "IconName=/icons/a.ico", "IconNo=1"}));
  // Gp35 is slot 5 of page 2, so the page is turned before OpenOn works out the group number from
  // page and slot.
  bar->NextPage();
  OpenOn(5);
  Run([&] {
    const QWidget* window = WidgetOf(Dialog());
    EXPECT_EQ(Dialog().Caption(), "グループ設定 (35)");
    // Centred by its width as known before it is first shown; top edge 20
    // pixels down, just under the bar.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint((1024 - 328) / 2, 20));
    EXPECT_EQ(window->size(), QSize(328, 55));
    const Surface& face = Dialog().Canvas();
    EXPECT_EQ(face.Width(), 328);
    EXPECT_EQ(face.Height(), 55);

    const auto* name = window->findChild<QLineEdit*>();
    // A failed assertion leaves only these steps; Run then finds the dialog open and unloads it,
    // so the modal loop still ends.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->geometry(), QRect(71, 4, 253, 21));
    EXPECT_EQ(name->text(), "表計算");
    EXPECT_EQ(window->focusWidget(), name);  // ready for typing a name
    EXPECT_EQ(name->font().family(), "ＭＳ ゴシック");
    EXPECT_EQ(face.Font().charset, 128);
    EXPECT_TRUE(PreviewIs(kGreen));

    // Button outlines, and each caption in its own colour.
    EXPECT_EQ(face.Pixel(3, 30), kBlack);
    EXPECT_EQ(face.Pixel(221, 51), kBlack);
    // One pixel inside the outline. White here means the icon button is raised, which later tests
    // rely on.
    EXPECT_EQ(face.Pixel(4, 31), kWhite);
    // A lower bound is enough to show that the caption is there in its colour, without tying the
    // test to the shapes of a font.
    EXPECT_GT(CountColour(face, 177, 31, 220, 50, kDarkBlue), 10);  // 設定
    EXPECT_GT(CountColour(face, 228, 31, 271, 50, kDarkRed), 10);   // 削除
    EXPECT_GT(CountColour(face, 279, 31, 322, 50, kOlive), 10);     // ｷｬﾝｾﾙ
    EXPECT_GT(CountColour(face, 104, 31, 120, 50, kBlack), 2);      // <
    EXPECT_GT(CountColour(face, 125, 31, 141, 50, kBlack), 2);      // >
    // The square of area 7: white box, grey right and bottom strokes.
    EXPECT_EQ(face.Pixel(63, 33), kWhite);
    EXPECT_EQ(face.Pixel(67, 33), kWhite);
    EXPECT_EQ(face.Pixel(63, 38), kWhite);
    EXPECT_EQ(face.Pixel(68, 33), kShadow);
    EXPECT_EQ(face.Pixel(68, 39), kShadow);
    EXPECT_EQ(face.Pixel(63, 39), kShadow);
    EXPECT_EQ(face.Pixel(68, 32), kFaceGrey);  // the strokes stop before their ends
    EXPECT_EQ(face.Pixel(62, 39), kFaceGrey);
    EXPECT_EQ(face.Pixel(65, 36), kFaceGrey);
    // "タイトル" embossed, left of the name box.
    EXPECT_GT(CountColour(face, 7, 7, 70, 25, kWhite), 10);
    EXPECT_GT(CountColour(face, 7, 7, 70, 25, kBlack), 10);
    // Nothing black may spill left of the caption; the area stops at row 29 because the button
    // outlines begin at row 30.
    EXPECT_EQ(CountColour(face, 0, 0, 6, 29, kBlack), 0);
  });
}

TEST_F(FrmGpSetteiTest, TheSmallSquareIsAreaSevenAndTakesTheDefaultIcon) {
  StartBar(IniLines({"[Gp3]", "GpName=c", "IconName=/icons/a.ico", "IconNo=1"}));
  test.state.gWinDir = "/win";
  test.fakeIcons.iconsByFileAndIndex[{"/win/system/Shell32.dll", 0}] = SolidIcon(kBlue);
  OpenOn(3);
  EXPECT_TRUE(Run([&] {
    // This point lies within the icon button as well, and the smaller area must win.
    Press(Dialog(), kSquareX, kSquareY);
    EXPECT_EQ(dialog->Pressed(), 7);
    EXPECT_EQ(Dialog().Canvas().Pixel(63, 33), kShadow);  // sunken
    EXPECT_EQ(Dialog().Canvas().Pixel(4, 31), kWhite);    // area 1 stays raised
    Release(Dialog(), kSquareX, kSquareY);
    EXPECT_EQ(dialog->Pressed(), 0);
    EXPECT_EQ(Dialog().Canvas().Pixel(63, 33), kWhite);
    // The icon button's own action, the file chooser, must not run along with the square's.
    EXPECT_TRUE(test.dialogs.chooserCalls.empty());
    EXPECT_EQ(test.state.gIconName, "/win/system/Shell32.dll");
    EXPECT_EQ(test.state.gIconNo, 0);
    EXPECT_TRUE(PreviewIs(kBlue));
    // Storing closes the dialog, which is why Run returns true here.
    ClickAt(kStoreX, kButtonY);
  }));
  EXPECT_EQ(ReadIni("Gp3", "IconName", test.state.gGpIni), "/win/system/Shell32.dll");
  EXPECT_EQ(ReadIni("Gp3", "IconNo", test.state.gGpIni), "0");
  // The bar repaints the cell on storing; slot 3 begins at x = 18 * 3 - 16 = 38.
  EXPECT_TRUE(CellIs(3, kBlue));
}

TEST_F(FrmGpSetteiTest, PressAndReleaseOnDifferentAreasOfTheIconButtonDoNothing) {
  // Icon number 1 differs from the 0 that both actions would set, so an action run by mistake
  // would show.
  StartBar(IniLines({"[Gp1]", "GpName=a", "IconName=/icons/a.ico", "IconNo=1"}));
  test.state.gWinDir = "/win";
  OpenOn(1);
  const std::pair<QPoint, QPoint> strokes[] = {
      {{kSquareX, kSquareY}, {10, 45}},  // square, then elsewhere in area 1
      {{10, 45}, {kSquareX, kSquareY}},  // area 1, then the square
  };
  EXPECT_FALSE(Run([&] {
    for (const auto& [down, up] : strokes) {
      // Counting the lookups also catches a preview redrawn with the same icon, which the name and
      // number would not reveal.
      const qsizetype asked = test.fakeIcons.asked.size();
      Press(Dialog(), down.x(), down.y());
      Release(Dialog(), up.x(), up.y());
      EXPECT_EQ(dialog->Pressed(), 0);
      EXPECT_TRUE(test.dialogs.chooserCalls.empty());
      EXPECT_EQ(test.state.gIconName, "/icons/a.ico");
      EXPECT_EQ(test.state.gIconNo, 1);
      EXPECT_EQ(test.fakeIcons.asked.size(), asked);
      EXPECT_EQ(Dialog().Canvas().Pixel(4, 31), kWhite);
      EXPECT_EQ(Dialog().Canvas().Pixel(63, 33), kWhite);
    }
  }));
}

struct StepCase {
  const char* iconName;
  int iconNo;
  // Picks the button to click, kPrevX or kNextX.
  int x;
  const char* what;
};

class IdleStepTest : public FrmGpSetteiTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(IdleStepTest, LeavesIconAndPreviewAlone) {
  const StepCase& c = GetParam();
  StartBar();
  OpenOn(2);
  // Set after OpenOn, which would overwrite both values with those of the profile.
  test.state.gIconName = c.iconName;
  test.state.gIconNo = c.iconNo;
  EXPECT_FALSE(Run([&] {
    // A mark that a redraw of the preview would clear.
    dialog->Picture1().Canvas().FilledBox(5, 5, 5, 5, kPurple);
    const qsizetype asked = test.fakeIcons.asked.size();
    ClickAt(c.x, kButtonY);
    EXPECT_EQ(test.state.gIconName, c.iconName);
    EXPECT_EQ(test.state.gIconNo, c.iconNo);
    EXPECT_EQ(test.fakeIcons.asked.size(), asked);
    EXPECT_EQ(dialog->Picture1().Canvas().Pixel(5, 5), kPurple);
  })) << c.what;
}

// The empty first argument leaves the test names without a prefix. Number 3 without a file would
// turn into 2 or 4 if a step were taken.
INSTANTIATE_TEST_SUITE_P(, IdleStepTest,
                         ::testing::Values(StepCase{"/icons/a.ico", 0, kPrevX,
                                                    "previous at icon 0"},
                                           StepCase{"", 3, kPrevX, "previous without a file"},
                                           StepCase{"", 3, kNextX, "next without a file"}));

TEST_F(FrmGpSetteiTest, StepsPastTheLastIconToAnEmptyPreviewAndBack) {
  StartBar(IniLines({"[Gp1]", "GpName=a", "IconName=/icons/a.ico", "IconNo=1"}));
  OpenOn(1);
  EXPECT_FALSE(Run([&] {
    ClickAt(kNextX, kButtonY);
    // The step forward is not held at the last icon, 1; number 2 has no picture, so the preview
    // shows the bare face.
    EXPECT_EQ(test.state.gIconNo, 2);
    EXPECT_TRUE(PreviewIs(kFaceGrey));
    ClickAt(kPrevX, kButtonY);
    EXPECT_EQ(test.state.gIconNo, 1);
    EXPECT_TRUE(PreviewIs(kGreen));
    ClickAt(kPrevX, kButtonY);
    EXPECT_EQ(test.state.gIconNo, 0);
    EXPECT_TRUE(PreviewIs(kRed));
  }));
  // Stepping is not storing.
  EXPECT_EQ(ReadIni("Gp1", "IconNo", test.state.gGpIni), "1");
}

TEST_F(FrmGpSetteiTest, PreviewShowsOnlyTheFileItselfButTheStoredCellFallsBack) {
  // Maps a document to the program that opens it, whose icon the bar's cell falls back to.
  test.fakeIcons.programs["/docs/memo.txt"] = "/usr/bin/editor";
  test.fakeIcons.iconsByFileAndIndex[{"/usr/bin/editor", 0}] = SolidIcon(kBlue);
  StartBar(IniLines({"[Gp4]", "GpName=memo", "IconName=/docs/memo.txt", "IconNo=0"}));
  ASSERT_TRUE(CellIs(4, kBlue));
  // Wipes the cell of slot 4, which begins at x = 18 * 4 - 16 = 56, so that blue found there
  // afterwards must have been drawn by storing.
  bar->Window().Canvas().FilledBox(56, 2, 71, 17, kFaceGrey);
  OpenOn(4);
  EXPECT_TRUE(Run([&] {
    EXPECT_TRUE(PreviewIs(kFaceGrey));
    ClickAt(kStoreX, kButtonY);
  }));
  EXPECT_TRUE(CellIs(4, kBlue));
}

TEST_F(FrmGpSetteiTest, ChoosesAnIconFileAtTheRootAndKeepsItOnCancel) {
  StartBar(IniLines({"[Gp1]", "GpName=a", "IconName=/icons/old/b.ico", "IconNo=2"}));
  test.fakeIcons.iconsByFileAndIndex[{"/a.ico", 0}] = SolidIcon(kBlue);
  // Answers for two openings of the chooser; the empty path is a cancelled one.
  test.dialogs.chosenPaths = {"/a.ico", ""};
  OpenOn(1);
  EXPECT_TRUE(Run([&] {
    ClickAt(kIconFileX, kButtonY);
    ASSERT_EQ(test.dialogs.chooserCalls.size(), 1u);
    const OpenFileRecord& asked = test.dialogs.chooserCalls[0];
    EXPECT_EQ(asked.title, "ｱｲｺﾝﾌｧｲﾙ選択");
    EXPECT_EQ(asked.initialDir, "/icons/old");
    // The filter is a flat list of pairs, a label followed by its patterns.
    EXPECT_EQ(asked.filter, QStringList({"*.ico", "*.ico", "*.exe", "*.exe", "*.dll", "*.dll",
                                         "*.*", "*.*", "画像ﾌｧｲﾙ", "*.png;*.svg;*.xpm"}));
    EXPECT_EQ(test.state.gIconName, "/a.ico");
    // A newly chosen file starts at its first icon; the old number 2 is dropped.
    EXPECT_EQ(test.state.gIconNo, 0);
    EXPECT_TRUE(PreviewIs(kBlue));

    const qsizetype lookups = test.fakeIcons.asked.size();
    ClickAt(kIconFileX, kButtonY);  // cancelled
    ASSERT_EQ(test.dialogs.chooserCalls.size(), 2u);
    // The chooser starts in the part of the icon's path before its last slash, which for "/a.ico"
    // is empty.
    EXPECT_EQ(test.dialogs.chooserCalls[1].initialDir, "");
    EXPECT_EQ(test.state.gIconName, "/a.ico");
    EXPECT_EQ(test.fakeIcons.asked.size(), lookups);
    EXPECT_TRUE(PreviewIs(kBlue));
    ClickAt(kStoreX, kButtonY);
  }));
  EXPECT_EQ(ReadIni("Gp1", "IconName", test.state.gGpIni), "/a.ico");
  EXPECT_EQ(ReadIni("Gp1", "IconNo", test.state.gGpIni), "0");
}

// The icon library of the stand-in Windows folder, read by the desktop's own
// icon source: found by its content, whatever its name says.
GioIconSource& DesktopIcons() {
  // Built on the first call and kept until the program ends, so it outlives the fixtures that hold
  // its address.
  static GioIconSource icons;
  return icons;
}

// Derives from the plain fixture, so the fake icons and the colour count of FrmGpSetteiTest are
// not set up here.
class DefaultIconTest : public GroupSettingsTest {
 protected:
  DefaultIconTest() : GroupSettingsTest(&DesktopIcons()) {}
};

TEST_F(DefaultIconTest, TheSquareShowsTheShippedWindowIcon) {
  test.screen.colours = 256;
  StartBar();
  // Set before the click on the square, which builds the library's path from this folder.
  test.state.gWinDir = QStringLiteral(QX_TEST_HELPERS_DIR "/../../data/windows");
  OpenOn(1);
  EXPECT_FALSE(Run([&] {
    ClickAt(kSquareX, kSquareY);
    const Surface& preview = dialog->Picture1().Canvas();
    EXPECT_EQ(preview.Pixel(0, 0), kFaceGrey);  // transparent corner
    EXPECT_EQ(preview.Pixel(0, 5), 0x202020u);  // dark frame
    EXPECT_EQ(preview.Pixel(1, 3), kDarkBlue);  // left end of the title bar
    EXPECT_EQ(preview.Pixel(5, 10), kWhite);    // client area
    ClickAt(kNextX, kButtonY);                  // icon 1 of the library: a folder
    // Low byte first: red F8, green C8, blue 30.
    EXPECT_EQ(preview.Pixel(8, 9), 0x30C8F8u);  // its yellow
    // The click above reached icon 1, so four more lead to number 5, one past icons 0 to 4.
    for (int step = 2; step <= 5; ++step) ClickAt(kNextX, kButtonY);
    EXPECT_TRUE(PreviewIs(kFaceGrey));  // past the last of its five icons
    ClickAt(kPrevX, kButtonY);
    EXPECT_EQ(preview.Pixel(7, 7), kFaceGrey);  // the hole of the gear, icon 4
    EXPECT_EQ(preview.Pixel(7, 0), 0x483838u);  // its top tooth
  }));
}

}  // namespace
}  // namespace qx::test
