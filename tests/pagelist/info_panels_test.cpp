// The information panels under the list, and the help page.
#include "pagelist/info_panels.h"

#include <QWidget>

#include "page_list_fixture.h"
#include "platform/cp932.h"

namespace qx::test {
namespace {

// Clicks the buttons along the page list's bottom edge and checks the outcome by window height,
// sampled pixels and what the fake desktop and dialogs recorded. Three of the buttons draw a panel
// into a strip that lengthens the window from 267 to 338 pixels, while the help button leaves the
// height alone. Each Run makes a new list, so a panel's strip is first captured on fresh lists and
// then compared with the strip after several clicks on one list. The table of panel texts is
// checked without a window.
class InfoPanelsTest : public PageListTest {
 protected:
  std::vector<Colour> Strip() { return Pixels(0, 267, 238, 337); }
  // The strip as one panel button draws it on a list that showed no panel.
  std::vector<Colour> FreshStrip(int x) {
    // Declared outside the steps, because the pixels must be read before Run unloads the list and
    // are returned after it.
    std::vector<Colour> strip;
    Run([&] {
      ClickAt(x, kBottomY);
      strip = Strip();
    });
    return strip;
  }
  int Height() { return WidgetOf(List())->height(); }
};

// Each text is drawn whole: its byte count is that of its code page 932 text.
TEST(InfoPanelTextsTest, ByteCountsAreThoseOfTheTexts) {
  // One row per kind, 1 to 3, hence the kind - 1 below. A full-width character takes two bytes in
  // code page 932, so 10 bytes can hold five of them.
  const std::vector<std::vector<int>> counts = {
      {10, 10, 33, 31},
      {18, 29, 18, 29},
      {2, 2, 2, 26, 26, 26, 26, 26, 26, 26, 26, 26},
  };
  for (int kind = 1; kind <= 3; ++kind) {
    const std::vector<PanelText> texts = InfoPanelTexts(kind);
    // Must stop the test on a mismatch, since the loop below indexes this row of counts by the
    // number of texts.
    ASSERT_EQ(texts.size(), counts[kind - 1].size()) << kind;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].bytes, counts[kind - 1][i]) << kind << ": " << i;
      EXPECT_EQ(Cp932ByteCount(texts[i].text), texts[i].bytes) << texts[i].text.toStdString();
    }
  }
  EXPECT_TRUE(InfoPanelTexts(3)[11].text.endsWith("QxBar project"));
  EXPECT_TRUE(InfoPanelTexts(3)[11].text.startsWith("  "));
  EXPECT_TRUE(InfoPanelTexts(0).empty());
}

TEST_F(InfoPanelsTest, TheFirstPanelAddsTheStripLaterOnesKeepTheHeight) {
  Run([&] {
    EXPECT_EQ(Height(), 267);
    ClickAt(kSettingsX, kBottomY);
    EXPECT_EQ(Height(), 338);
    EXPECT_EQ(At(0, 267), kBlack);
    EXPECT_EQ(At(238, 337), kBlack);
    EXPECT_EQ(At(1, 300), kWhite);
    EXPECT_EQ(At(237, 300), kShadow);
    EXPECT_EQ(At(3, 300), kShadow);  // the groove
    EXPECT_EQ(At(235, 300), kWhite);
    EXPECT_EQ(At(0, 266), kBlack);  // the list's own frame stays above it
    // A second panel takes the place of the first: the height stays 338, not 338 + 71 = 409.
    ClickAt(kVersionX, kBottomY);
    EXPECT_EQ(Height(), 338);
    EXPECT_EQ(List().Height(), kPageListPanelHeightTwips);
  });
  // The next opening is back at the list's own height.
  Run([&] { EXPECT_EQ(Height(), 267); });
}

TEST_F(InfoPanelsTest, PanelsReplaceEachOtherWithoutTraces) {
  const std::vector<Colour> operations = FreshStrip(kOperationsX);
  const std::vector<Colour> settings = FreshStrip(kSettingsX);
  const std::vector<Colour> version = FreshStrip(kVersionX);
  // If two panels looked alike, the comparisons after the clicks below could not tell them apart.
  EXPECT_NE(operations, settings);
  EXPECT_NE(operations, version);
  Run([&] {
    ClickAt(kVersionX, kBottomY);
    EXPECT_EQ(Strip(), version);
    ClickAt(kOperationsX, kBottomY);
    EXPECT_EQ(Strip(), operations);
    ClickAt(kOperationsX, kBottomY);
    EXPECT_EQ(Strip(), operations);
    ClickAt(kSettingsX, kBottomY);
    EXPECT_EQ(Strip(), settings);
  });
}

TEST_F(InfoPanelsTest, TheVersionPanelGivesTheListItsFontBack) {
  // Ten rows make a screen, so page 11 is row 1 of the second one and a single arrow click brings
  // its name into view.
  WritePgIni(IniLines({"[Pg11]", "Name=ページ十一", "[Pg1]", "Name=一"}));
  std::vector<Colour> rows;
  Run([&] {
    ClickAt(kDownX, kDownY);
    rows = Pixels(6, 26, 232, 206);
  });
  Run([&] {
    const FontSpec before = List().Canvas().Font();
    ClickAt(kVersionX, kBottomY);
    const FontSpec after = List().Canvas().Font();
    EXPECT_EQ(after.face, before.face);
    EXPECT_EQ(after.pointSize, 10);
    EXPECT_FALSE(after.italic);
    // Screen 2 is drawn after the version panel here and without it in the first run; a font left
    // changed would alter the name's pixels.
    ClickAt(kDownX, kDownY);
    EXPECT_EQ(Pixels(6, 26, 232, 206), rows);
  });
}

TEST_F(InfoPanelsTest, HelpOpensThePageOrTellsWhyNot) {
  Run([&] {
    ClickAt(kHelpX, kBottomY);
    EXPECT_EQ(Height(), 267);
  });
  ASSERT_EQ(test.desktop.helpShown.size(), 1u);
  EXPECT_EQ(test.desktop.helpShown[0], test.state.gHelpFile);
  EXPECT_FALSE(test.state.gHelpFile.isEmpty());
  EXPECT_TRUE(test.dialogs.messages.empty());

  test.desktop.helpError = QStringLiteral("ブラウザがありません");
  // False from Run means that the list was still open after the message.
  EXPECT_FALSE(Run([&] { ClickAt(kHelpX, kBottomY); }));
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_EQ(test.dialogs.messages[0].title, kMessageTitle);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("ブラウザがありません"));
}

// F1 wherever the keyboard is in the list: the window, and the name editor.
TEST_F(InfoPanelsTest, F1OpensTheHelpFromTheListAndFromItsNameEditor) {
  Run([&] {
    KeyDown(List(), Qt::Key_F1);
    ClickRow(2, Qt::RightButton);
    QTest::mouseClick(Editor(), Qt::LeftButton);
    ASSERT_TRUE(Editor()->hasFocus());
    QTest::keyClick(Editor(), Qt::Key_F1);
    EXPECT_TRUE(list->Txt().IsVisible());  // the edit goes on
    // No name was stored for row 2, so the editor opened empty and F1 must add nothing.
    EXPECT_EQ(Editor()->text(), "");
  });
  // One entry per key press; an F1 handled by both the editor and the window would add a third.
  EXPECT_EQ(test.desktop.helpShown, QStringList({test.state.gHelpFile, test.state.gHelpFile}));
}

}  // namespace
}  // namespace qx::test
