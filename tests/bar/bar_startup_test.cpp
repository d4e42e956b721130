/*
 * Checks what the bar looks like and holds right after loading, and what it writes to Gp.INI when
 * it ends. The stored switches pass from the profile into the shared state and from there to the
 * indicator's pixels; ending the bar sends them back to the file. Profiles are compared as whole
 * byte strings, so order, line ends and encoding count as well as values.
 */
#include <QFileInfo>
#include <QWidget>

#include "bar/bar_face.h"
#include "bar_fixture.h"

namespace qx::test {

namespace {

using BarStartupTest = BarTest;

TEST_F(BarStartupTest, SitsCentredOnTheTopEdge) {
  StartBar();
  const QWidget* widget = WidgetOf(Window());
  // On a desktop 1024 pixels wide, (1024 - 632) / 2 = 196.
  EXPECT_EQ(widget->geometry(), QRect(196, 0, 632, 20));
  EXPECT_TRUE(widget->isVisible());
  // The form measures in twips, 15 to a pixel, while the widget measures in pixels.
  EXPECT_EQ(Window().Width(), 632 * 15);
  EXPECT_EQ(Window().Left(), 196 * 15);
}

TEST_F(BarStartupTest, DrawsOutlineCellsAndWell) {
  StartBar();
  for (auto [x, y] : {std::pair{0, 0}, {631, 0}, {0, 19}, {631, 19}, {300, 0}, {300, 19}}) {
    EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
  }
  // Cell 1 raised: white top and left, grey bottom and right; the two corners
  // that no line reaches keep the face grey.
  EXPECT_EQ(At(1, 1), kWhite);
  EXPECT_EQ(At(17, 1), kWhite);
  EXPECT_EQ(At(1, 17), kWhite);
  EXPECT_EQ(At(18, 18), kShadow);
  EXPECT_EQ(At(2, 18), kShadow);
  EXPECT_EQ(At(18, 2), kShadow);
  EXPECT_EQ(At(18, 1), kFaceGrey);
  EXPECT_EQ(At(1, 18), kFaceGrey);
  // Cell 31 holds the sunken page-number well.
  EXPECT_EQ(At(542, 2), kShadow);
  EXPECT_EQ(At(556, 2), kShadow);
  EXPECT_EQ(At(557, 17), kWhite);
  EXPECT_EQ(At(543, 17), kWhite);
  // The image strip's cells have their own raised edges.
  EXPECT_EQ(At(559, 1), kWhite);
  EXPECT_EQ(At(576, 18), kShadow);
  // The paging cell is split into an upper and a lower half; the dark line at y 9 closes one and
  // the white line at y 10 begins the other.
  EXPECT_EQ(At(600, 9), kShadow);  // the paging cell's bevel line
  EXPECT_EQ(At(600, 10), kWhite);
}

TEST_F(BarStartupTest, DrawsThePageNumberInDarkBlueOnFaceGrey) {
  StartBar();
  int blue = 0;
  for (int y = 3; y <= 16; ++y) {
    for (int x = 543; x <= 556; ++x) {
      const Colour c = At(x, y);
      if (c == kDarkBlue) ++blue;
      // The digits must be drawn without smoothing: a blended edge colour would fail here.
      EXPECT_TRUE(c == kDarkBlue || c == kWhite || c == kFaceGrey) << x << "," << y;
    }
  }
  EXPECT_GT(blue, 6);  // "01" is drawn
}

// One row of the table: the two values as stored, three expected indicator colours, and the values
// expected in the shared state. An empty stored value means that its key is left out of the file.
struct IndicatorCase {
  const char* upDown;
  const char* hyoji;
  Colour topLeft;
  Colour bottomRight;
  Colour fill;
  const char* stateUpDown;
  const char* stateHyoji;
};

class IndicatorTest : public BarTest, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(IndicatorTest, ShowsTheStoredSwitches) {
  const IndicatorCase& c = GetParam();
  QByteArray ini = IniLines({"[Settei]"});
  // The first character of an empty string is the terminating zero, so the line is skipped and the
  // bar meets a missing key rather than an empty value.
  if (*c.upDown) ini += QByteArray("UpDown=") + c.upDown + "\r\n";
  if (*c.hyoji) ini += QByteArray("Hyoji=") + c.hyoji + "\r\n";
  StartBar(ini);
  EXPECT_EQ(test.state.gUpDown, QString::fromLatin1(c.stateUpDown));
  EXPECT_EQ(test.state.gHyoji, QString::fromLatin1(c.stateHyoji));
  // Two points are read on each bevel side and two inside. For T and N the top left is white, the
  // bottom right grey and the fill 0xC000C0.
  EXPECT_EQ(At(620, 12), c.topLeft);
  EXPECT_EQ(At(617, 14), c.topLeft);
  EXPECT_EQ(At(626, 14), c.bottomRight);
  EXPECT_EQ(At(620, 16), c.bottomRight);
  EXPECT_EQ(At(618, 13), c.fill);
  EXPECT_EQ(At(625, 15), c.fill);
}

// The rows cover both settings of each switch, missing keys, and odd values: "Top" is cut to T,
// while a lower-case "n" doesn't count as N and gives F.
INSTANTIATE_TEST_SUITE_P(
    Switches, IndicatorTest,
    ::testing::Values(IndicatorCase{"T", "N", kWhite, kShadow, 0xC000C0, "T", "N"},
                      IndicatorCase{"B", "F", kShadow, kWhite, 0xC0C000, "B", "F"},
                      IndicatorCase{"", "", kShadow, kWhite, 0xC0C000, "B", "F"},
                      IndicatorCase{"Top", "n", kWhite, kShadow, 0xC0C000, "T", "F"},
                      // Neither T nor B: the strip's plain sunken well stays, unfilled.
                      IndicatorCase{"X", "N", kShadow, kWhite, kFaceGrey, "X", "N"}));

TEST_F(BarStartupTest, MissingProfileGivesDefaultsAndCreatesNothing) {
  StartBar();
  EXPECT_EQ(test.state.gUpDown, "B");
  EXPECT_EQ(test.state.gHyoji, "F");
  EXPECT_EQ(test.state.gPage, 1);
  EXPECT_EQ(test.state.gGpIni, test.GpIni());
  EXPECT_EQ(test.state.gPgIni, test.PgIni());
  // Reading the defaults must not leave an empty profile behind.
  EXPECT_FALSE(QFileInfo::exists(test.GpIni()));
  EXPECT_FALSE(test.state.gWinDir.isEmpty());
}

TEST_F(BarStartupTest, ASecondBarOfTheSameFolderEndsSilently) {
  StartBar();
  // It shares the platform, and with it the program folder, of the running bar, which is what
  // makes it a second one.
  FrmGp second(test.platform, test.state);
  EXPECT_FALSE(second.Load());
  EXPECT_FALSE(WidgetOf(second.Window())->isVisible());
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(BarStartupTest, EndAreaWritesBothSettingsInCp932WithCrLf) {
  // Hyoji=Z is no valid setting, so the bar runs with F and writes that over the old line. UpDown
  // is missing and gets appended to its section, while the other group and the note keep their
  // bytes.
  const QByteArray before =
      IniLines({"[Gp1]", "GpName=表計算ソフト", "; a note", "[Settei]", "Hyoji=Z"});
  StartBar(before);
  ClickArea(620, 5);
  EXPECT_EQ(test.desktop.quits, 1);
  EXPECT_EQ(FileBytes(test.GpIni()), IniLines({"[Gp1]", "GpName=表計算ソフト", "; a note",
                                               "[Settei]", "Hyoji=F", "UpDown=B"}));
}

TEST_F(BarStartupTest, CloseByTheWindowManagerSavesTheSettings) {
  StartBar(IniLines({"[Settei]", "UpDown=T", "Hyoji=N"}));
  ClickArea(620, 14);                   // T -> B
  ClickArea(620, 14, Qt::RightButton);  // N -> F
  // The file still has the old values after both clicks; saving waits until the bar closes.
  EXPECT_EQ(FileBytes(test.GpIni()), IniLines({"[Settei]", "UpDown=T", "Hyoji=N"}));
  // Goes through the widget's close event instead of the end area, and must save and quit in the
  // same way.
  WidgetOf(Window())->close();
  EXPECT_EQ(FileBytes(test.GpIni()), IniLines({"[Settei]", "UpDown=B", "Hyoji=F"}));
  EXPECT_EQ(test.desktop.quits, 1);
}

TEST_F(BarStartupTest, ASaveThatFailsIsReportedOnce) {
  StartBar();
  // Redirected after loading, so that loading succeeds and just the save meets a folder that
  // doesn't exist.
  test.state.gGpIni = test.folder.path() + "/missing-folder/Gp.INI";
  ClickArea(620, 5);
  // Two settings are due for saving, but the user sees a single message.
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].title, QStringLiteral("QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ"));
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("missing-folder"));
  // A failed save doesn't keep the bar from ending.
  EXPECT_EQ(test.desktop.quits, 1);
}

TEST_F(BarStartupTest, ImageStripIsOpaqueAndRaised) {
  const PixelImage strip = BarImageStrip();
  ASSERT_EQ(strip.width, 72);
  ASSERT_EQ(strip.height, 18);
  // The top byte is the alpha value, and 0xFF means fully opaque.
  for (std::uint32_t argb : strip.argb) EXPECT_EQ(argb >> 24, 0xFFu);
  // The strip is 72 pixels wide, four cells of 18. Each must begin with a white corner and end
  // with a grey one.
  for (int cell = 0; cell < 4; ++cell) {
    EXPECT_EQ(strip.At(cell * 18, 0), 0xFFFFFFFFu);
    EXPECT_EQ(strip.At(cell * 18 + 17, 17), 0xFF808080u);
  }
}

}  // namespace
}  // namespace qx::test
