/*
 * Checks the bevel and label button drawing, together with the rounding and the byte counting that
 * place and measure a caption. Edges and outlines are read back as pixels from a QtSurface.
 * Caption places are read from the log of a RecordingSurface, whose text size is set by hand so
 * that the expected coordinates do not depend on a font. The last two tests call the rounding and
 * byte count helpers directly.
 */
#include "drawing/bevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/recording_surface.h"
#include "platform/colour.h"
#include "platform/cp932.h"
#include "platform/qt/qt_surface.h"

namespace qx {
namespace {

constexpr Colour kMarker = kOlive;  // what the untouched pixels keep

// One bevel function with the colours expected on its two pairs of edges, so both looks run
// through the same pixel checks.
struct BevelCase {
  const char* name;
  void (*draw)(Surface&, int, int, int, int);
  Colour leftTop;
  Colour rightBottom;
};

// A sunken button is dark on its left and top edges and light on its right
// and bottom edges; raised is the reverse. Corners (right, top) and
// (left, bottom) are left alone.
TEST(Bevels, EdgesAndCorners) {
  const BevelCase cases[] = {{"sunken", DrawSunken, kShadow, kWhite},
                             {"raised", DrawRaised, kWhite, kShadow}};
  // The box is 7 pixels wide and 5 high, so mixed-up coordinates would show, and it leaves a
  // margin inside the 12 by 10 surface for the checks just outside it.
  const int left = 2, top = 3, right = 8, bottom = 7;
  for (const BevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    QtSurface surface(12, 10, kMarker);
    c.draw(surface, left, top, right, bottom);
    // The loop stops before bottom because the corner (2, 7) belongs to neither edge; the right
    // edge likewise starts at top + 1 to leave out (8, 3).
    for (int y = top; y < bottom; ++y) EXPECT_EQ(surface.Pixel(left, y), c.leftTop) << y;
    for (int x = left; x < right; ++x) EXPECT_EQ(surface.Pixel(x, top), c.leftTop) << x;
    for (int y = top + 1; y <= bottom; ++y) EXPECT_EQ(surface.Pixel(right, y), c.rightBottom);
    for (int x = left + 1; x <= right; ++x) EXPECT_EQ(surface.Pixel(x, bottom), c.rightBottom);
    EXPECT_EQ(surface.Pixel(right, top), kMarker);
    EXPECT_EQ(surface.Pixel(left, bottom), kMarker);
    EXPECT_EQ(surface.Pixel(left + 1, top + 1), kMarker);  // the face
    EXPECT_EQ(surface.Pixel(left - 1, top), kMarker);
    EXPECT_EQ(surface.Pixel(right + 1, bottom), kMarker);
  }
}

// The button at (0, 0, 51, 19): black outline (0,0)-(51,19); its hit
// rectangle (1,1)-(50,18) is the inner frame, white on the left and top,
// shadow on the right column and bottom row.
TEST(LabelButton, OutlineFrameAndShadow) {
  QtSurface surface(60, 25, kFaceGrey);
  // Width and height are the distance to the far edge, so 51 and 19 cover 52 by 20 pixels. The
  // empty caption keeps the face clear for the pixel checks.
  DrawLabelButton(surface, 0, 0, 51, 19, QString(), kDarkBlue);
  for (int x = 0; x <= 51; ++x) {
    EXPECT_EQ(surface.Pixel(x, 0), kBlack) << x;
    EXPECT_EQ(surface.Pixel(x, 19), kBlack) << x;
  }
  for (int y = 0; y <= 19; ++y) {
    EXPECT_EQ(surface.Pixel(0, y), kBlack) << y;
    EXPECT_EQ(surface.Pixel(51, y), kBlack) << y;
  }
  // White stops at x = 49 because the corner (50, 1) belongs to the shadow column; in the same way
  // (1, 18) belongs to the shadow row.
  for (int x = 1; x <= 49; ++x) EXPECT_EQ(surface.Pixel(x, 1), kWhite) << x;
  for (int y = 1; y <= 17; ++y) EXPECT_EQ(surface.Pixel(1, y), kWhite) << y;
  for (int y = 1; y <= 18; ++y) EXPECT_EQ(surface.Pixel(50, y), kShadow) << y;
  for (int x = 1; x <= 50; ++x) EXPECT_EQ(surface.Pixel(x, 18), kShadow) << x;
  EXPECT_EQ(surface.Pixel(2, 2), kFaceGrey);
  EXPECT_EQ(surface.Pixel(49, 17), kFaceGrey);
  EXPECT_EQ(surface.Pixel(52, 10), kFaceGrey);
  EXPECT_EQ(surface.Pixel(10, 20), kFaceGrey);
}

TEST(LabelButton, CaptionIsEmbossedWithItsWholeByteCount) {
  std::vector<std::string> log;
  testing::RecordingSurface surface(60, 25, kFaceGrey, &log);
  surface.textWidth = 21;  // (51 - 21) / 2 and (19 - 13) / 2 are whole: no rounding
  surface.textHeight = 13;
  DrawLabelButton(surface, 0, 0, 51, 19, QString::fromUtf8("Win終了"), kDarkRed);
  // Stops the test here if too little was logged, since log.size() - 2 is unsigned and would wrap
  // round to a huge index.
  ASSERT_GE(log.size(), 2u);
  // The white copy comes first, at x = 0 - 1 + 15 = 14 and y = 3, and the coloured one covers it
  // one pixel further right and down. The length 7 counts bytes, not characters: 3 for Win and 2
  // for each of the two kanji.
  EXPECT_EQ(log[log.size() - 2], "text (14,3) 'Win終了' 7 FFFFFF");
  EXPECT_EQ(log[log.size() - 1], "text (15,4) 'Win終了' 7 000080");
  EXPECT_EQ(surface.TextColour(), kDarkRed);
}

// A button, the text size its surface reports, and the place expected for the white copy of the
// caption, which is the first of the two drawn.
struct PlaceCase {
  int x, y, width, height, textWidth, textHeight;
  int tx, ty;
};

// tx = x - 1 + (width - textWidth) / 2 and ty = y + (height - textHeight) / 2
// with a half going to the even neighbour.
TEST(LabelButton, CaptionPlaceRoundsHalfToEven) {
  // The whole sum is rounded, not just the half. In the first row 0 - 1 + 15.5 = 14.5 gives 14,
  // while rounding 15.5 first would give 16 - 1 = 15. Text larger than the button gives negative
  // places, which are kept.
  const PlaceCase cases[] = {
      {0, 0, 51, 19, 20, 12, 14, 4},   // 14.5 → 14, 3.5 → 4
      {0, 0, 51, 19, 18, 14, 16, 2},   // 15.5 → 16, 2.5 → 2
      {3, 5, 51, 19, 20, 12, 18, 8},   // 17.5 → 18, 8.5 → 8
      {10, 1, 40, 16, 40, 17, 9, 0},   // 9, 0.5 → 0
      {0, 0, 10, 10, 13, 13, -2, -2},  // -2.5 → -2, -1.5 → -2
      {0, 0, 10, 10, 14, 12, -3, -1},  // -3, -1
  };
  for (const PlaceCase& c : cases) {
    std::vector<std::string> log;
    testing::RecordingSurface surface(80, 40, kFaceGrey, &log);
    surface.textWidth = c.textWidth;
    surface.textHeight = c.textHeight;
    DrawLabelButton(surface, c.x, c.y, c.width, c.height, QStringLiteral("OK"), kBlack);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2],
              "text (" + std::to_string(c.tx) + "," + std::to_string(c.ty) + ") 'OK' 2 FFFFFF")
        << c.x << " " << c.width << " " << c.textWidth;
  }
}

TEST(LabelButton, RealCaptionIsDrawnInsideTheFace) {
  QtSurface surface(60, 25, kFaceGrey);
  FontSpec font;
  font.face = QString::fromUtf8("ＭＳ ゴシック");
  font.pointSize = 9;
  surface.SetFont(font);
  DrawLabelButton(surface, 0, 0, 51, 19, QString::fromUtf8("ｷｬﾝｾﾙ"), kDarkBlue);
  int caption = 0;
  for (int y = 2; y <= 17; ++y) {
    for (int x = 2; x <= 49; ++x) caption += surface.Pixel(x, y) == kDarkBlue;
  }
  // Glyph shapes depend on the font that is found, so only a low bound on the caption's pixels is
  // checked.
  EXPECT_GT(caption, 10);
}

TEST(Rounding, HalfGoesToEven) {
  const struct {
    // Negative ties also go to the even side: -3/2 gives -2, where plain integer division would
    // give -1. Ties in unreduced fractions count too: 9/6 is 1.5 and gives 2, 3/6 gives 0.
    long long numerator, denominator, expected;
  } cases[] = {{5, 2, 2},   {7, 2, 4},   {1, 2, 0}, {-1, 2, 0},  {-3, 2, -2},
               {-5, 2, -2}, {-7, 2, -4}, {4, 2, 2}, {-4, 2, -2}, {7, 3, 2},
               {-7, 3, -2}, {3, 6, 0},   {9, 6, 2}, {11, 6, 2},  {0, 5, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfToEven(c.numerator, c.denominator), c.expected)
        << c.numerator << "/" << c.denominator;
  }
  EXPECT_THROW(RoundHalfToEven(1, 0), std::invalid_argument);
}

TEST(Cp932, ByteCounts) {
  const struct {
    // Half-width katakana count 1 byte each and kanji 2. Characters outside CP932 still count: the
    // euro sign 1, a Hangul syllable 2. An emoji takes two UTF-16 units in a QString and counts 2,
    // so a, emoji, b makes 1 + 2 + 1 = 4.
    const char* text;
    int bytes;
  } cases[] = {{"ｷｬﾝｾﾙ", 5},      {"設定", 4}, {"Win終了", 7}, {"", 0},
               {"表ソ～－∥", 10}, {"a€b", 3},  {"Café", 4},    {"𠮷野家", 6},
               {"😀", 2},          {"a😀b", 4},  {"한글", 4},    {"ÀÉ終", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ByteCount(QString::fromUtf8(c.text)), c.bytes) << c.text;
  }
}

}  // namespace
}  // namespace qx
