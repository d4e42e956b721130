// DrawFileIcon: the file's own icon, else the same icon of the program that
// opens it, drawn 16 × 16 with transparency; nothing at all when neither has one.
#include "drawing/file_icon.h"

#include <gtest/gtest.h>

#include "platform/fake/fakes.h"
#include "platform/qt/qt_surface.h"

namespace qx {
namespace {

constexpr Colour kBackground = kFaceGrey;
constexpr Colour kIconColour = kDarkBlue;
constexpr Colour kProgramColour = kOlive;

// Which pixels of the surface differ from the background.
int ChangedPixels(const QtSurface& surface) {
  // Counts by comparing with the background, so the icon colours used in these tests must differ
  // from kBackground.
  int changed = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) changed += surface.Pixel(x, y) != kBackground;
  }
  return changed;
}

// GoogleTest builds a new fixture for each test, so the surface starts blank and the list of files
// asked for starts empty.
class DrawFileIconTest : public ::testing::Test {
 protected:
  QtSurface surface_{40, 40, kBackground};
  FakeIconSource icons_;
};

TEST_F(DrawFileIconTest, DrawsTheFilesOwnIconOnExactlyItsSquare) {
  // The last place, 24, puts the icon against the far edges of the surface: 24 + 15 = 39 is its
  // last row and column.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {5, 7}, {24, 24}}) {
    SCOPED_TRACE(x * 100 + y);
    // The surface is shared by the three rounds; without clearing, the 256 pixels of the round
    // before would be counted again.
    surface_.Clear(kBackground);
    icons_.iconsByFileAndIndex[{"/apps/tool.exe", 2}] = SolidIcon(kIconColour);
    DrawFileIcon(surface_, icons_, x, y, "/apps/tool.exe", 2);
    EXPECT_EQ(surface_.Pixel(x, y), kIconColour);
    EXPECT_EQ(surface_.Pixel(x + 15, y + 15), kIconColour);
    EXPECT_EQ(ChangedPixels(surface_), 256);
  }
}

TEST_F(DrawFileIconTest, ADocumentShowsTheSameIconNumberOfItsProgram) {
  icons_.programs["/docs/letter.txt"] = "/apps/editor.desktop";
  icons_.iconsByFileAndIndex[{"/apps/editor.desktop", 0}] = SolidIcon(kProgramColour);
  // Icon 0 of the program has another colour, so falling back to the first icon instead of number
  // 3 would show.
  icons_.iconsByFileAndIndex[{"/apps/editor.desktop", 3}] = SolidIcon(kIconColour);
  DrawFileIcon(surface_, icons_, 2, 20, "/docs/letter.txt", 3);
  // The order matters: the document itself is asked first, and its program only after that found
  // nothing.
  EXPECT_EQ(icons_.asked, (QStringList{"/docs/letter.txt", "/apps/editor.desktop"}));
  EXPECT_EQ(surface_.Pixel(2, 20), kIconColour);
  EXPECT_EQ(ChangedPixels(surface_), 256);
}

TEST_F(DrawFileIconTest, NothingIsDrawnWhenNeitherTheFileNorItsProgramHasTheIcon) {
  // A program is its own program: with too few icons it shows nothing, and
  // its icon is asked for once.
  icons_.programs["/apps/tool.exe"] = "/apps/tool.exe";
  icons_.iconsByFileAndIndex[{"/apps/tool.exe", 0}] = SolidIcon(kIconColour);
  icons_.programs["/docs/odd.xyz"] = "/apps/viewer";
  // Four ways to find nothing for icon 1: a program that has only icon 0, a document whose program
  // has no icons, a file with no program, and an empty name.
  for (const QString& file : {QString("/apps/tool.exe"), QString("/docs/odd.xyz"),
                              QString("/missing/file.txt"), QString()}) {
    DrawFileIcon(surface_, icons_, 4, 4, file, 1);
    EXPECT_EQ(ChangedPixels(surface_), 0) << file.toStdString();
  }
  EXPECT_EQ(icons_.asked, (QStringList{"/apps/tool.exe", "/docs/odd.xyz", "/apps/viewer",
                                       "/missing/file.txt", ""}));
}

TEST_F(DrawFileIconTest, TransparentPixelsKeepWhatTheCallerDrew) {
  PixelImage icon = SolidIcon(kIconColour);
  // Pixels are stored row by row, so the first 16 entries are the top row. The top byte is the
  // alpha, and 0 there makes a pixel fully transparent.
  for (int x = 0; x < 16; ++x) icon.argb[x] = 0x00FFFFFF;  // top row clear
  icons_.iconsByFileAndIndex[{"/apps/tool.exe", 0}] = icon;
  // The box covers exactly the icon's square, since 10 + 15 = 25.
  surface_.FilledBox(10, 10, 25, 25, kWhite);
  DrawFileIcon(surface_, icons_, 10, 10, "/apps/tool.exe", 0);
  EXPECT_EQ(surface_.Pixel(10, 10), kWhite);
  EXPECT_EQ(surface_.Pixel(25, 10), kWhite);
  EXPECT_EQ(surface_.Pixel(10, 11), kIconColour);
}

TEST_F(DrawFileIconTest, ALargerIconIsDrawnScaledToSixteen) {
  PixelImage big;
  big.width = big.height = 32;
  // Image pixels are ARGB with blue in the low byte, the reverse of Colour, so 0x000080 here is
  // the Colour 0x800000.
  big.argb.assign(32 * 32, 0xFF000080u);  // &H800000 dark blue
  icons_.iconsByFileAndIndex[{"/apps/big.ico", 0}] = big;
  DrawFileIcon(surface_, icons_, 3, 3, "/apps/big.ico", 0);
  // 3 + 15 = 18 is the last scaled pixel. Drawn unscaled, the icon would fill 32 * 32 = 1024
  // pixels instead of 256.
  EXPECT_EQ(surface_.Pixel(18, 18), kIconColour);
  EXPECT_EQ(ChangedPixels(surface_), 256);
}

}  // namespace
}  // namespace qx
