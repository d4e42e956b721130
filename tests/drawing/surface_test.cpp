/*
 * Draws on small surfaces and reads the pixels back, mostly by gathering the places that hold one
 * ink colour into a set and comparing it with the expected shape. The first tests run at one
 * device pixel per described pixel; the last one repeats a mixed drawing at a ratio of 2 and holds
 * it against the plain result. Cutting text by byte count is checked without any drawing, while
 * tests that draw text rely on a fixture that installs the font substitutions first.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/colour.h"
#include "platform/cp932.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_surface.h"

namespace qx {
namespace {

using Points = std::set<std::pair<int, int>>;

// Must differ from each background searched with PixelsOf, or untouched pixels would count as
// drawn.
constexpr Colour kInk = kDarkRed;

Points PixelsOf(const QtSurface& surface, Colour colour) {
  Points points;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      // Only an exact match counts, so a pixel blended between ink and background is in neither
      // colour's set.
      if (surface.Pixel(x, y) == colour) points.insert({x, y});
    }
  }
  return points;
}

struct LineCase {
  int x1, y1, x2, y2;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

// Every slope: the first point and not the second, one pixel per step along
// the longer axis, each within half a pixel of the ideal line.
TEST_P(LineTest, CoversFirstPointAndStopsBeforeSecond) {
  const LineCase c = GetParam();
  // Large enough for the end points of all the cases, so clipping cannot lower the count.
  QtSurface surface(40, 40, kFaceGrey);
  surface.Line(c.x1, c.y1, c.x2, c.y2, kInk);
  const Points drawn = PixelsOf(surface, kInk);

  const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  // From (30,20) to (1,33) the distances are 29 and 13, so 29 pixels are due. A set holds a place
  // once, so a pixel drawn twice in place of another leaves the count short.
  EXPECT_EQ(drawn.size(), static_cast<size_t>(steps));
  EXPECT_TRUE(drawn.count({c.x1, c.y1}));
  EXPECT_FALSE(drawn.count({c.x2, c.y2}));
  for (const auto& [x, y] : drawn) {
    // Distance along the minor axis from the ideal line, in steps × pixels.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Counts steps from the first point in the direction of travel, so leftward and upward lines
    // give positive numbers too: starting at x = 30 and going left, x = 28 is step 2.
    const long i = xMajor ? (x - c.x1) * (dx > 0 ? 1 : -1) : (y - c.y1) * (dy > 0 ? 1 : -1);
    EXPECT_GE(i, 0);
    EXPECT_LT(i, steps);
    const long minor = xMajor ? y - c.y1 : x - c.x1;
    const long ideal2 = 2L * i * (xMajor ? dy : dx);  // twice ideal × steps
    // Both sides are multiplied by 2 × steps to stay in whole numbers, which turns half a pixel
    // into steps. On the line from (0,0) to (7,3), pixel (2,1) gives |2·1·7 − 2·2·3| = 2, within
    // 7. An exact half passes on either side.
    EXPECT_LE(std::abs(2L * minor * steps - ideal2), static_cast<long>(steps))
        << "pixel (" << x << "," << y << ")";
  }
}

// Horizontal, vertical, one diagonal and the 7 by 3 slope run in both directions, as rounding that
// depends on direction would show in only one of them.
INSTANTIATE_TEST_SUITE_P(Slopes, LineTest,
                         ::testing::Values(LineCase{0, 0, 10, 0}, LineCase{10, 0, 0, 0},
                                           LineCase{3, 8, 3, 2}, LineCase{3, 2, 3, 8},
                                           LineCase{0, 0, 5, 5}, LineCase{5, 5, 0, 0},
                                           LineCase{0, 9, 9, 0}, LineCase{0, 0, 7, 3},
                                           LineCase{7, 3, 0, 0}, LineCase{2, 1, 4, 9},
                                           LineCase{30, 20, 1, 33}, LineCase{5, 30, 6, 1}));

TEST(SurfaceLine, HorizontalCoversUpToButNotIncludingItsEnd) {
  QtSurface surface(20, 3, kFaceGrey);
  surface.Line(0, 0, 10, 0, kInk);
  Points expected;
  for (int x = 0; x <= 9; ++x) expected.insert({x, 0});
  EXPECT_EQ(PixelsOf(surface, kInk), expected);
}

TEST(SurfaceLine, ShallowSlopeRoundsToNearestPixel) {
  QtSurface surface(10, 10, kFaceGrey);
  surface.Line(0, 0, 4, 2, kInk);
  // The ideal heights are 0, 0.5, 1 and 1.5, so this fixes what LineTest leaves open: here the
  // halves go up to 1 and 2.
  EXPECT_EQ(PixelsOf(surface, kInk), (Points{{0, 0}, {1, 1}, {2, 1}, {3, 2}}));
}

TEST(SurfaceLine, ZeroLengthDrawsNothing) {
  QtSurface surface(10, 10, kFaceGrey);
  surface.Line(4, 4, 4, 4, kInk);
  EXPECT_TRUE(PixelsOf(surface, kInk).empty());
}

TEST(SurfaceLine, IsClippedToTheSurface) {
  QtSurface surface(10, 10, kFaceGrey);
  surface.Line(-5, -5, 15, 15, kInk);  // the diagonal, its ends outside
  Points diagonal;
  for (int i = 0; i < 10; ++i) diagonal.insert({i, i});
  EXPECT_EQ(PixelsOf(surface, kInk), diagonal);

  QtSurface far(10, 10, kFaceGrey);
  // The distance in x is 4294967295, more than an int holds, so it has to be worked out in a wider
  // type.
  far.Line(INT_MIN, 3, INT_MAX, 3, kInk);  // visits only the visible steps
  far.Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk);
  far.Line(-100, 50, 100, 60, kInk);  // wholly below
  EXPECT_EQ(PixelsOf(far, kInk).count({0, 3}), 1u);
  EXPECT_EQ(PixelsOf(far, kInk).count({9, 3}), 1u);
  // The two counts above only prove that row 3 reaches both edges; this one proves that nothing
  // was drawn off that row and the diagonal.
  for (const auto& [x, y] : PixelsOf(far, kInk)) EXPECT_TRUE(y == 3 || x == y);
}

TEST(SurfaceBox, OutlineCoversBothCornersInAnyOrder) {
  QtSurface surface(12, 10, kFaceGrey);
  // The corners come bottom right first. Columns 2 to 7 make 6 pixels, and rows 1 to 5 leave 3
  // between the top and bottom edges.
  surface.Box(7, 5, 2, 1, kInk);
  const Points drawn = PixelsOf(surface, kInk);
  EXPECT_EQ(drawn.size(), 2u * 6 + 2u * 3);  // two rows of 6, two columns of 3 more
  for (const auto& corner : Points{{2, 1}, {7, 1}, {2, 5}, {7, 5}}) {
    EXPECT_TRUE(drawn.count(corner));
  }
  EXPECT_FALSE(drawn.count({4, 3}));
}

TEST(SurfaceBox, FilledBoxCoversBothCornersAndClips) {
  QtSurface surface(30, 30, kFaceGrey);
  // The corners are (20,17) and (5,2); with both included, each side is 16 pixels.
  surface.FilledBox(5 + 15, 17, 5, 2, kInk);
  const Points drawn = PixelsOf(surface, kInk);
  EXPECT_EQ(drawn.size(), 16u * 16u);
  EXPECT_TRUE(drawn.count({5, 2}));
  EXPECT_TRUE(drawn.count({20, 17}));

  QtSurface small(4, 4, kFaceGrey);
  small.FilledBox(-10, -10, 1, 1, kInk);
  small.FilledBox(10, 10, 20, 20, kInk);
  // Only the right and bottom edges, at 3, fall on this surface. The pixel at (2,2) staying grey
  // shows that clipping the outline neither fills it nor pulls its outer edges inside.
  small.Box(-3, -3, 3, 3, kWhite);
  EXPECT_EQ(PixelsOf(small, kInk), (Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(small.Pixel(2, 2), kFaceGrey);
  EXPECT_EQ(small.Pixel(3, 0), kWhite);
  EXPECT_EQ(small.Pixel(0, 3), kWhite);
}

TEST(SurfacePixel, ReadsBackColourReferenceAndZeroOutside) {
  QtSurface surface(3, 3, MakeColour(0x12, 0x34, 0x56));
  // Red sits in the low byte and blue in the high one, the reverse of the order in the image,
  // which is why the image is read with qRed below.
  EXPECT_EQ(surface.Pixel(1, 1), 0x563412u);
  EXPECT_EQ(surface.Pixel(-1, 0), 0u);
  EXPECT_EQ(surface.Pixel(0, 3), 0u);
  EXPECT_EQ(qRed(surface.Image().pixel(1, 1)), 0x12);
}

TEST(SurfaceResize, KeepsTopLeftAndFillsNewArea) {
  QtSurface surface(4, 4, kFaceGrey);
  surface.FilledBox(0, 0, 3, 3, kInk);
  int changes = 0;
  // Set after the first fill, so the three changes counted are Resize, Line and Clear, one call
  // each.
  surface.onChanged = [&] { ++changes; };
  surface.Resize(6, 2, kWhite);
  EXPECT_EQ(surface.Width(), 6);
  EXPECT_EQ(surface.Height(), 2);
  EXPECT_EQ(surface.Pixel(3, 1), kInk);
  EXPECT_EQ(surface.Pixel(4, 0), kWhite);
  // The resized image must keep this density, because point sizes become pixels through it.
  EXPECT_EQ(surface.Image().logicalDpiX(), 96);
  surface.Line(0, 0, 1, 0, kBlack);
  surface.Clear(kFaceGrey);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(surface.Pixel(3, 1), kFaceGrey);
}

TEST(SurfacePicture, BlendsByAlphaAndClips) {
  QtSurface surface(4, 2, kWhite);
  PixelImage picture;
  picture.width = 3;
  picture.height = 1;
  picture.argb = {0xFFFF0000u, 0x800000FFu, 0x0000FF00u};  // red, half blue, clear
  surface.PaintPicture(0, 0, picture);
  EXPECT_EQ(surface.Pixel(0, 0), MakeColour(255, 0, 0));
  // Alpha 0x80 is 128 of 255, so white keeps 127 parts: red and green become 127, and blue is 128
  // + 127 = 255. The colour in the picture is therefore not yet multiplied by its alpha.
  EXPECT_EQ(surface.Pixel(1, 0), MakeColour(127, 127, 255));
  EXPECT_EQ(surface.Pixel(2, 0), kWhite);

  surface.PaintPicture(-1, 1, picture);  // its first pixel falls outside
  EXPECT_EQ(surface.Pixel(0, 1), MakeColour(127, 127, 255));
  surface.PaintPicture(3, -1, picture);  // wholly outside but the corner
  EXPECT_EQ(surface.Pixel(3, 0), kWhite);
}

TEST(SurfacePicture, IconIsScaledTo16) {
  QtSurface surface(40, 40, kFaceGrey);
  PixelImage icon;
  icon.width = 32;
  icon.height = 32;
  icon.argb.assign(32 * 32, 0xFF00FF00u);
  surface.DrawIcon(3, 4, icon);
  const Points green = PixelsOf(surface, MakeColour(0, 255, 0));
  EXPECT_EQ(green.size(), 16u * 16u);
  EXPECT_TRUE(green.count({3, 4}));
  EXPECT_TRUE(green.count({18, 19}));

  // Claims 2 × 2 pixels but holds none; the size has to be checked against the data before any
  // pixel is read.
  PixelImage broken;
  broken.width = 2;
  broken.height = 2;
  EXPECT_THROW(surface.PaintPicture(0, 0, broken), std::invalid_argument);
}

struct PrefixCase {
  const char* text;  // UTF-8
  int bytes;
  const char* shown;
};

TEST(SurfaceText, ByteCountTakesWholeCharactersOfCp932) {
  // Half-width kana and ASCII count one byte, kanji two, and a character cut in its middle is
  // dropped whole: 6 bytes of "Win終了" are 3 + 2 and half of 了, so "Win終" remains. A negative count
  // acts as zero and one too large takes the whole text. 表 and ソ have the ASCII backslash as their
  // second byte, so a byte cannot be judged alone. 𠮷 is two UTF-16 units but still counts two
  // bytes and must not be split.
  const PrefixCase cases[] = {
      {"ｷｬﾝｾﾙ", 5, "ｷｬﾝｾﾙ"},
      {"ｷｬﾝｾﾙ", 3, "ｷｬﾝ"},
      {"設定", 4, "設定"},
      {"設定", 3, "設"},
      {"設定", 1, ""},
      {"Win終了", 7, "Win終了"},
      {"Win終了", 4, "Win"},
      {"Win終了", 6, "Win終"},
      {"abc", 0, ""},
      {"abc", -3, ""},
      {"abc", 99, "abc"},
      {"表ソ～－∥", 10, "表ソ～－∥"},
      // Characters the code page lacks are drawn as they are, narrow ones
      // counted one byte, wide ones two.
      {"😀a", 3, "😀a"},
      {"😀a", 1, ""},
      {"Café", 4, "Café"},
      {"Café", 3, "Caf"},
      {"𠮷野家", 6, "𠮷野家"},
      {"𠮷野家", 3, "𠮷"},
  };
  for (const PrefixCase& c : cases) {
    EXPECT_EQ(Cp932Prefix(QString::fromUtf8(c.text), c.bytes), QString::fromUtf8(c.shown))
        << c.text << " " << c.bytes;
  }
}

// Printable ASCII is cut without the code page; it must cut as the code page does.
TEST(SurfaceText, PrintableAsciiIsCutAsItsCp932Bytes) {
  QString ascii;
  for (char16_t c = 0x20; c < 0x7F; ++c) ascii += QChar(c);
  const QByteArray bytesOfAscii = QStringEncoder("Windows-31J").encode(ascii);
  // Checks the ground for the comparison: each of these 95 characters is one byte, equal to its
  // ASCII code.
  ASSERT_EQ(bytesOfAscii, ascii.toLatin1());
  for (int bytes : {-1, 0, 1, 50, 95, 96}) {
    // A decoder keeps state between calls, so each count gets a fresh one.
    QStringDecoder decoder("Windows-31J");
    const QString throughTheCodePage = decoder.decode(bytesOfAscii.left(std::max(0, bytes)));
    EXPECT_EQ(Cp932Prefix(ascii, bytes), throughTheCodePage) << bytes;
  }
  // A tab is not printable, so this text takes the way through the code page, and the tab still
  // counts one byte.
  EXPECT_EQ(Cp932Prefix(QStringLiteral("a\tb"), 2), QStringLiteral("a\t"));
}

class SurfaceTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before SetFont so that the Japanese face resolves to its substitute. The check after
    // it stops the test if a substitute is missing, as sizes and shapes would then depend on the
    // machine.
    InstallFontSubstitutions();
    ASSERT_TRUE(MissingSubstituteFaces().isEmpty());
    FontSpec font;
    font.face = QString::fromUtf8("ＭＳ ゴシック");
    font.pointSize = 9;
    font.charset = 128;
    surface.SetFont(font);
    surface.SetTextColour(kInk);
  }
  QtSurface surface{80, 60, kFaceGrey};
};

TEST_F(SurfaceTextTest, FacesAreSubstitutedAndSizedAt96Dpi) {
  EXPECT_EQ(QFontInfo(surface.QtFont()).family(), QStringLiteral("IPAGothic"));
  // 9 points at 96 dots per inch are 9 × 96 / 72 = 12 pixels; the default size below gives 8.25 ×
  // 96 / 72 = 11.
  EXPECT_EQ(QFontInfo(surface.QtFont()).pixelSize(), 12);
  const struct {
    const char* face;
    const char* installed;
  } faces[] = {{"ＭＳ 明朝", "IPAMincho"}, {"Arial", "Liberation Sans"}};
  for (const auto& f : faces) {
    FontSpec wanted;
    wanted.face = QString::fromUtf8(f.face);
    surface.SetFont(wanted);
    EXPECT_EQ(QFontInfo(surface.QtFont()).family(), QString::fromUtf8(f.installed));
    EXPECT_EQ(QFontInfo(surface.QtFont()).pixelSize(), 11);  // 8.25 pt
  }
}

TEST_F(SurfaceTextTest, TextIsCrispAndStartsAtItsTopLeft) {
  surface.TextOut(10, 20, QString::fromUtf8("設定"), 4);
  const Points ink = PixelsOf(surface, kInk);
  ASSERT_FALSE(ink.empty());
  // Ink and background together must make up all 4800 pixels; a smoothed edge would hold a third
  // colour and lower the sum.
  EXPECT_EQ(ink.size() + PixelsOf(surface, kFaceGrey).size(), 80u * 60u);  // no blended edge
  const int height = surface.TextHeight(QString::fromUtf8("設定"));
  for (const auto& [x, y] : ink) {
    EXPECT_GE(x, 10);
    EXPECT_LT(x, 10 + surface.TextWidth(QString::fromUtf8("設定")) + 1);
    EXPECT_GE(y, 20);
    EXPECT_LT(y, 20 + height);
  }
}

TEST_F(SurfaceTextTest, ByteCountCutsTheDrawnText) {
  QtSurface whole(80, 60, kFaceGrey);
  whole.SetFont(surface.Font());
  whole.SetTextColour(kInk);
  whole.TextOut(5, 5, QString::fromUtf8("設"), 2);
  surface.TextOut(5, 5, QString::fromUtf8("設定"), 3);
  // Three bytes hold 設 and half of 定, so the image must equal one where 設 alone was drawn with the
  // same font and colour.
  EXPECT_EQ(surface.Image(), whole.Image());

  surface.Clear(kFaceGrey);
  surface.TextOut(5, 5, QString::fromUtf8("設定"), 0);
  EXPECT_TRUE(PixelsOf(surface, kInk).empty());
}

TEST_F(SurfaceTextTest, LineFeedStartsALineBelow) {
  const QString text = QStringLiteral("AB\nABCD");
  const int lineHeight = surface.TextHeight(QStringLiteral("A"));
  EXPECT_EQ(surface.TextHeight(text), 2 * lineHeight);
  // A text is as wide as its widest line, while its height is the sum of its lines.
  EXPECT_EQ(surface.TextWidth(text), surface.TextWidth(QStringLiteral("ABCD")));
  EXPECT_GT(surface.TextWidth(QStringLiteral("ABCD")), surface.TextWidth(QStringLiteral("AB")));

  // The line feed counts as a byte: 2 + 1 + 4 = 7.
  surface.TextOut(0, 0, text, 7);
  int lowest = 0;
  int rightmostBelow = 0;
  for (const auto& [x, y] : PixelsOf(surface, kInk)) {
    lowest = std::max(lowest, y);
    if (y >= lineHeight) rightmostBelow = std::max(rightmostBelow, x);
  }
  EXPECT_GE(lowest, lineHeight);
  EXPECT_GT(rightmostBelow, surface.TextWidth(QStringLiteral("AB")));
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Every device pixel of the 2 × 2 block of described pixel (x, y).
bool BlockIs(const QtSurface& surface, int x, int y, QRgb rgb) {
  const QImage& image = surface.Image();
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      // The top byte is masked off because only the colour matters here, not the alpha.
      if ((image.pixel(2 * x + dx, 2 * y + dy) & 0xFFFFFF) != (rgb & 0xFFFFFF)) return false;
    }
  }
  return true;
}

PixelImage Solid(int size, std::uint32_t argb) {
  return PixelImage{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * size, argb)};
}

// At a device pixel ratio of 2 the same drawing gives the same described
// pixels, each a crisp 2 × 2 block; only an icon with more detail uses it.
TEST(SurfaceScaled, EveryDescribedPixelIsABlockOfTheSamePicture) {
  QtSurface plain(40, 30, kFaceGrey);
  QtSurface scaled(40, 30, kFaceGrey, 2);
  ASSERT_EQ(scaled.Image().size(), QSize(80, 60));
  EXPECT_EQ(scaled.Width(), 40);
  EXPECT_EQ(scaled.Height(), 30);
  for (QtSurface* s : {&plain, &scaled}) {
    s->Line(1, 1, 30, 9, kInk);
    s->Box(2, 12, 9, 18, kWhite);
    s->FilledBox(12, 12, 15, 14, kShadow);
    // Half transparent, so that blending is compared at both ratios too.
    s->PaintPicture(20, 12, Solid(3, 0x80FF0000));
    s->DrawIcon(20, 16, Solid(8, 0xFF00FF00));
    s->SetFont(FontSpec{QStringLiteral("Arial"), 8.25});
    s->SetTextColour(kBlack);
    s->TextOut(24, 2, QStringLiteral("01"), 2);
  }
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const Colour described = plain.Pixel(x, y);
      // Pixel takes described coordinates on both surfaces, while BlockIs looks at the device
      // pixels beneath, where a smoothed or shifted edge would show.
      ASSERT_EQ(scaled.Pixel(x, y), described) << x << "," << y;
      ASSERT_TRUE(BlockIs(scaled, x, y, plain.Image().pixel(x, y))) << x << "," << y;
    }
  }
  // A 32 × 32 icon keeps its detail at the screen's pixels.
  PixelImage halves = Solid(32, 0xFF0000FF);
  for (int y = 0; y < 32; ++y) {
    for (int x = 16; x < 32; ++x) halves.argb[static_cast<size_t>(y) * 32 + x] = 0xFFFF0000;
  }
  scaled.DrawIcon(2, 2, halves);
  // The icon starts at device pixel 4 and covers 16 described pixels, which are 32 device pixels,
  // so each icon column has one of its own: 15 is the last blue and 16 the first red.
  EXPECT_EQ(scaled.Image().pixel(4 + 15, 4) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(scaled.Image().pixel(4 + 16, 4) & 0xFFFFFF, 0xFF0000u);
  plain.DrawIcon(2, 2, halves);
  // On the plain surface two icon columns share a pixel; column 7 stands for 14 and 15, both blue.
  EXPECT_EQ(plain.Pixel(2 + 7, 2), MakeColour(0, 0, 255));
}

}  // namespace
}  // namespace qx
