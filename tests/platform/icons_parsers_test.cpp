// The bounded parsers of icon containers: bitmaps with masks, icon files,
// Windows programs' icon groups, desktop entries and icon theme indexes.
#include <gtest/gtest.h>

#include "platform/icons/desktop_entry.h"
#include "platform/icons/dib.h"
#include "platform/icons/ico_file.h"
#include "platform/icons/icon_theme_index.h"
#include "platform/icons/key_file.h"
#include "platform/icons/pe_file.h"
#include "platform/icons_fixtures.h"

namespace qx {
namespace {

using testing::DibPlan;
using testing::MakeDib;
using testing::MakeIco;
using testing::MakePe;
using testing::PeIconGroup;
using testing::SolidDib;
using testing::SolidPng;

// Plain 0xRRGGBB values with the alpha byte left at zero, the form the picture builders take.
// Decoded pixels carry alpha in the top byte, so expectations wrap these in Opaque().
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kTransparent = 0;

std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | rgb; }

// The colour of a picture's pixel, or 0 when there is no picture.
std::uint32_t PixelOf(const std::optional<PixelImage>& image, int x, int y) {
  // The fallback has alpha 0xDE, so it equals neither kTransparent nor an Opaque() colour: a
  // failed decode cannot pass for a transparent pixel.
  return image ? image->At(x, y) : 0xDEADBEEF;
}

// 256 different colours.
std::vector<std::uint32_t> Ramp() {
  std::vector<std::uint32_t> colours;
  // Red alone makes each entry unique, so a palette index that is off by one shows up. Entry 7 is
  // 0x07F831 and entry 200 is 0xC83778.
  for (std::uint32_t i = 0; i < 256; ++i)
    colours.push_back(i << 16 | (255 - i) << 8 | (i * 7 & 0xFF));
  return colours;
}

// One bit depth with the raw pixel values to store and the colours expected back. Up to 8 bits,
// top and bottom are palette indexes; at 24 and 32 bits they are the colours themselves.
struct DepthCase {
  int bitCount;
  std::vector<std::uint32_t> palette;
  std::uint32_t top;     // value written for the top row
  std::uint32_t bottom;  // and for the others
  std::uint32_t topColour;
  std::uint32_t bottomColour;
};

TEST(IconDib, DecodesEveryDepthTopRowFirstWithItsMask) {
  const std::vector<DepthCase> cases = {
      {1, {kBlack, 0xFFFFFF}, 1, 0, Opaque(0xFFFFFF), Opaque(0)},
      {4, {0, kRed, kGreen, kBlue}, 3, 1, Opaque(kBlue), Opaque(kRed)},
      {8, Ramp(), 7, 200, Opaque(Ramp()[7]), Opaque(Ramp()[200])},
      {24, {}, kGreen, kRed, Opaque(kGreen), Opaque(kRed)},
      {32, {}, kBlue, kGreen, Opaque(kBlue), Opaque(kGreen)},  // no alpha: the mask decides
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.bitCount);
    DibPlan plan;
    // With 13 pixels the 1, 4, 8 and 24 bit rows need padding: 24 bits take 39 bytes, stored as
    // 40. A wrong stride would shift the rows above or below.
    plan.width = 13;  // rows padded to whole words
    plan.height = 5;
    plan.bitCount = c.bitCount;
    plan.palette = c.palette;
    // Rows of a DIB are stored bottom first, so a decoder that forgot to flip them would return
    // the bottom colour at (0, 0).
    plan.pixel = [&c](int, int y) { return y == 0 ? c.top : c.bottom; };
    // Only the last pixel of the last row is masked. Were the mask read upside down, (12, 0) would
    // turn transparent instead, which the check of that pixel catches.
    plan.masked = [](int x, int y) { return x == 12 && y == 4; };
    const auto image = DecodeIconDib(MakeDib(plan));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 13);
    EXPECT_EQ(image->height, 5);
    EXPECT_EQ(image->At(0, 0), c.topColour);
    EXPECT_EQ(image->At(12, 0), c.topColour);
    EXPECT_EQ(image->At(5, 3), c.bottomColour);
    EXPECT_EQ(image->At(12, 4), kTransparent);
  }
}

TEST(IconDib, ThirtyTwoBitAlphaWinsOverTheMask) {
  DibPlan plan;
  // Half the picture has alpha 0x80 and half has zero. One non-zero alpha is enough to make the
  // alpha channel count, so the mask, set everywhere, must not clear the left half. The colour
  // also comes back unscaled by its alpha.
  plan.pixel = [](int x, int) { return x < 8 ? 0x80FF0000u : 0x00000000u; };
  plan.masked = [](int, int) { return true; };
  const auto image = DecodeIconDib(MakeDib(plan));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->At(0, 0), 0x80FF0000u);
  EXPECT_EQ(image->At(15, 15), 0u);
}

TEST(IconDib, RefusesDamagedHeadersAndShortData) {
  const QByteArray good = SolidDib(16, kRed);
  EXPECT_TRUE(DecodeIconDib(good));
  EXPECT_FALSE(DecodeIconDib(good.left(good.size() - 1)));  // mask cut short
  // One byte less than the 40-byte bitmap header.
  EXPECT_FALSE(DecodeIconDib(good.left(39)));
  EXPECT_FALSE(DecodeIconDib(QByteArray()));
  QByteArray wide = good;
  // The offsets patched from here on are header fields: 4 is the width, 14 the bits per pixel, 32
  // the number of palette colours and 0 the header's own size.
  testing::SetU32(wide, 4, 100000);
  EXPECT_FALSE(DecodeIconDib(wide));
  QByteArray depth = good;
  testing::SetU16(depth, 14, 16);
  EXPECT_FALSE(DecodeIconDib(depth));
  QByteArray palette = good;
  // At four bytes a colour, this count wraps in 32-bit arithmetic, so the bounds check has to be
  // made without overflow.
  testing::SetU32(palette, 32, 0xFFFFFFFF);
  EXPECT_FALSE(DecodeIconDib(palette));
  QByteArray header = good;
  // A 32-bit sum such as 0xFFFFFFF0 + 40 would wrap to 24 and seem to lie inside the data.
  testing::SetU32(header, 0, 0xFFFFFFF0);
  EXPECT_FALSE(DecodeIconDib(header));
}

TEST(IcoFile, PicksTheSixteenImageWhereverItStands) {
  const QByteArray ico =
      MakeIco({SolidDib(32, kBlue), SolidDib(16, kRed, 4), SolidDib(48, kGreen)});
  const auto picture = ReadIcoSmallIcon(ico);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 16);
  const auto image = DecodeIconDib(picture->bytes);
  EXPECT_EQ(PixelOf(image, 3, 3), kTransparent);
  EXPECT_EQ(PixelOf(image, 4, 4), Opaque(kRed));
  EXPECT_EQ(PixelOf(image, 15, 15), Opaque(kRed));
}

TEST(IcoFile, WithoutASixteenImageTakesTheBestToScale) {
  struct Case {
    std::vector<int> sides;
    int chosen;
  };
  // The smallest side above 16 wins, since shrinking looks better than enlarging; only when all
  // are smaller is the largest taken. An icon directory writes a side of 256 as 0, which must not
  // be read as the smallest.
  for (const Case& c : std::vector<Case>{{{48, 32, 256}, 32}, {{8, 12}, 12}, {{8, 24}, 24}}) {
    std::vector<QByteArray> images;
    for (int side : c.sides) images.push_back(SolidDib(side, kRed));
    const auto picture = ReadIcoSmallIcon(MakeIco(images));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.chosen);
  }
}

TEST(IcoFile, ForASharpScreenTakesThirtyTwoThenSixteenThenTheBestToScale) {
  struct Case {
    std::vector<int> sides;
    int chosen;
  };
  // An exact 16 beats 48 here, as it doubles evenly to 32. Without either, the smallest side above
  // 32 is taken, and failing that the largest below it.
  for (const Case& c :
       std::vector<Case>{{{16, 48, 32}, 32}, {{48, 16}, 16}, {{256, 48}, 48}, {{8, 24}, 24}}) {
    std::vector<QByteArray> images;
    for (int side : c.sides) images.push_back(SolidDib(side, kRed));
    const auto picture = ReadIcoSmallIcon(MakeIco(images), kSharpIconSide);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.chosen);
  }
}

TEST(IcoFile, PrefersTheDeepestSixteenAndReadsPngEntries) {
  DibPlan fourBit;
  fourBit.bitCount = 4;
  fourBit.palette = {kBlue};
  fourBit.pixel = [](int, int) { return 0u; };
  // The 4-bit picture comes first, so taking the first match of the right size would give the
  // wrong format.
  const auto picture = ReadIcoSmallIcon(MakeIco({MakeDib(fourBit), SolidPng(16, Qt::green)}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->format, IconFormat::kPng);
  EXPECT_TRUE(picture->bytes.startsWith("\x89PNG"));

  const auto png32 = ReadIcoSmallIcon(MakeIco({SolidPng(32, Qt::green)}));
  ASSERT_TRUE(png32);
  EXPECT_EQ(png32->width, 32);
  EXPECT_EQ(png32->format, IconFormat::kPng);
}

TEST(IcoFile, CursorFilesAreReadAlike) {
  const auto picture = ReadIcoSmallIcon(MakeIco({SolidDib(16, kGreen)}, 2));
  ASSERT_TRUE(picture);
  EXPECT_EQ(PixelOf(DecodeIconDib(picture->bytes), 0, 0), Opaque(kGreen));
}

TEST(IcoFile, DamagedFilesGiveNothingAndBadEntriesArePassedOver) {
  const QByteArray good = MakeIco({SolidDib(32, kBlue), SolidDib(16, kRed)});
  // The header has 6 bytes and each of the two entries 16, so the directory ends at 38. The cuts
  // fall on no data, inside the header, right after it, inside the first entry, right after the
  // directory and inside the first image.
  for (qsizetype cut : {0, 5, 6, 21, 38, 60}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(ReadIcoSmallIcon(good.left(cut)));
  }
  QByteArray wrongType = good;
  testing::SetU16(wrongType, 2, 3);
  EXPECT_FALSE(ReadIcoSmallIcon(wrongType));
  QByteArray tooMany = good;
  // 65535 entries would need a directory of 1048566 bytes, far beyond this file.
  testing::SetU16(tooMany, 4, 0xFFFF);
  EXPECT_FALSE(ReadIcoSmallIcon(tooMany));
  // The 16 × 16 entry points past the end: the 32 × 32 one stands in.
  QByteArray badEntry = good;
  // Skips the 6-byte header and the first 16-byte entry to reach the second entry's image offset,
  // at 12. Adding a length of 256 or more to this offset wraps in 32 bits.
  testing::SetU32(badEntry, 6 + 16 + 12, 0xFFFFFF00);
  const auto picture = ReadIcoSmallIcon(badEntry);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 32);
  // Cut inside the 16 × 16 image (stored last): it is refused, 32 stands in.
  const auto cutLast = ReadIcoSmallIcon(good.left(good.size() - 10));
  ASSERT_TRUE(cutLast);
  EXPECT_EQ(cutLast->width, 32);
}

// The wanted picture stands second in group 10 and first in group 20, with black ones beside them,
// so picking the wrong image changes the colour.
std::vector<PeIconGroup> ThreeGroups() {
  return {{10, {SolidDib(32, kBlack), SolidDib(16, kRed)}},
          {20, {SolidDib(16, kGreen), SolidDib(48, kBlack)}},
          {30, {SolidPng(32, Qt::blue)}}};
}

// Reduces a lookup to one comparable value: nullopt when no icon is found, the PNG signature's
// first four bytes for a PNG, otherwise the bitmap's first pixel.
std::optional<std::uint32_t> TopLeftOf(const QByteArray& pe, int index) {
  const auto picture = ReadPeSmallIcon(pe, index);
  if (!picture) return std::nullopt;
  if (picture->format == IconFormat::kPng) return 0x89504E47;  // "PNG"
  return PixelOf(DecodeIconDib(picture->bytes), 0, 0);
}

TEST(PeFile, IconGroupsByIndexInDirectoryOrderBothWidths) {
  // The 64-bit optional header is 16 bytes longer before its data directories, so the resource
  // directory is found at another offset in each format.
  for (bool sixtyFour : {false, true}) {
    SCOPED_TRACE(sixtyFour);
    const QByteArray pe = MakePe(ThreeGroups(), sixtyFour);
    EXPECT_TRUE(LooksLikePeFile(pe));
    EXPECT_EQ(TopLeftOf(pe, 0), Opaque(kRed));
    EXPECT_EQ(TopLeftOf(pe, 1), Opaque(kGreen));
    EXPECT_EQ(TopLeftOf(pe, 2), 0x89504E47u);
    EXPECT_EQ(TopLeftOf(pe, 3), std::nullopt);
    EXPECT_EQ(TopLeftOf(pe, 1000000), std::nullopt);
    // A negative index names a group by its resource number.
    EXPECT_EQ(TopLeftOf(pe, -20), Opaque(kGreen));
    EXPECT_EQ(TopLeftOf(pe, -21), std::nullopt);
    // The lowest int has no positive counterpart, so negating it as an int to get a resource
    // number would overflow.
    EXPECT_EQ(TopLeftOf(pe, std::numeric_limits<int>::min()), std::nullopt);
  }
}

TEST(PeFile, ProgramsWithoutIconsOrPeHeadersGiveNothing) {
  EXPECT_FALSE(ReadPeSmallIcon(MakePe({}), 0));
  EXPECT_FALSE(LooksLikePeFile(QByteArray("MZ")));
  QByteArray dos = MakePe(ThreeGroups());
  // Changes the first letter of the signature that the MZ header leads to; the rest of the file
  // stays intact.
  dos[0x40] = 'N';  // a DOS program: MZ without the PE header
  EXPECT_FALSE(LooksLikePeFile(dos));
  EXPECT_FALSE(ReadPeSmallIcon(dos, 0));
}

TEST(PeFile, TruncatedOrDamagedFilesGiveNothing) {
  const QByteArray pe = MakePe(ThreeGroups());
  // Cut anywhere before the resources end, no group is read outside the bytes;
  // cut before the resource section, none is found.
  for (qsizetype cut = 0; cut < pe.size(); cut += 3) {
    for (int index : {0, 1, 2}) {
      const auto picture = ReadPeSmallIcon(pe.left(cut), index);
      // Past this point the result is left open, because a group whose bytes all lie before the
      // cut may still be read. Those calls only have to stay within the data.
      if (cut <= 0x400) {
        EXPECT_FALSE(picture) << cut;
      }
    }
  }
  // A resource folder that names itself as its own child is not followed.
  QByteArray loop = pe;
  // A resource folder has a 16-byte header, then 8-byte entries with the offset in the second
  // half. The high bit marks a subfolder and the other bits are its offset from the root, here 0.
  testing::SetU32(loop, 0x400 + 16 + 4, 0x80000000u);   // RT_ICON -> root
  testing::SetU32(loop, 0x400 + 16 + 12, 0x80000000u);  // RT_GROUP_ICON -> root
  EXPECT_FALSE(ReadPeSmallIcon(loop, 0));
  QByteArray hugeCount = pe;
  // Offset 14 holds the count of numbered entries; 65535 of them would take 524280 bytes.
  testing::SetU16(hugeCount, 0x400 + 14, 0xFFFF);
  EXPECT_FALSE(ReadPeSmallIcon(hugeCount, 0));
}

TEST(DesktopEntry, ReadsItsKeysFromTheDesktopEntryGroupOnly) {
  const QByteArray text =
      "Icon=before-any-group\n"
      "# comment\n"
      "[Desktop Entry]\n"
      "Type = Application\n"
      "Icon=text\\seditor\n"
      "Icon=second-is-ignored\n"
      "Icon[ja]=localized\n"
      "Exec=\"/opt/my apps/ed\" %F\r\n"
      "TryExec=ed\n"
      "Hidden=true\n"
      "[Desktop Action New]\n"
      "Icon=action\n";
  const auto entry = ReadDesktopEntry(text);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->type, u"Application");
  // The first Icon of the group wins over the repeated and localized ones, and its \s escape
  // becomes a space.
  EXPECT_EQ(entry->icon, u"text editor");
  // Quotes and field codes stay in place, since DesktopEntryProgram takes them apart later; only
  // the carriage return is dropped.
  EXPECT_EQ(entry->exec, u"\"/opt/my apps/ed\" %F");
  EXPECT_EQ(entry->tryExec, u"ed");
  EXPECT_TRUE(entry->hidden);
  EXPECT_FALSE(ReadDesktopEntry("[Other]\nIcon=x\n"));
  EXPECT_FALSE(ReadDesktopEntry(QByteArray(kMaxKeyFileBytes + 1, '#')));
}

TEST(DesktopEntry, ProgramOfAnExecLine) {
  // Quotes keep spaces together and backslash escapes inside them are undone. A leading env is
  // skipped along with its NAME=value words, so env alone names no program, and an unclosed quote
  // runs to the end of the line.
  const std::vector<std::pair<QString, QString>> cases = {
      {"/usr/bin/gedit %U", "/usr/bin/gedit"},
      {"  gedit", "gedit"},
      {"\"/opt/my apps/ed\" --new %f", "/opt/my apps/ed"},
      {"\"/opt/q\\\"uote\\\\d\"", "/opt/q\"uote\\d"},
      {"env LANG=C FOO=bar /usr/bin/tool -x", "/usr/bin/tool"},
      {"env", ""},
      {"", ""},
      {"\"unterminated", "unterminated"},
  };
  for (const auto& [exec, program] : cases)
    EXPECT_EQ(DesktopEntryProgram(exec), program) << exec.toStdString();
}

TEST(IconThemeIndex, ReadsFoldersInOrderWithTheirDefaults) {
  const QByteArray text =
      "[Icon Theme]\n"
      "Name=Test\n"
      "Inherits=parent,../escape, hicolor\n"
      "Directories=16x16/apps,scalable/apps,48x48/apps,../out,nosize,/abs\n"
      "[16x16/apps]\nSize=16\nType=Fixed\n"
      "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=512\n"
      "[48x48/apps]\nSize=48\n"
      "[../out]\nSize=16\n"
      "[/abs]\nSize=16\n"
      "[nosize]\nType=Fixed\n";
  const auto index = ReadIconThemeIndex(text);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->inherits, (QStringList{"parent", "hicolor"}));
  // Three of the six listed folders remain: ../out climbs out of the theme, /abs is absolute and
  // nosize has no Size. The first two do give a size, so it is their path that rules them out.
  ASSERT_EQ(index->folders.size(), 3u);
  EXPECT_EQ(index->folders[0].path, u"16x16/apps");
  EXPECT_TRUE(index->folders[0].MatchesSize(16));
  EXPECT_FALSE(index->folders[0].MatchesSize(17));
  // A scalable folder matches by its range, 8 to 512, not by its nominal 48.
  EXPECT_TRUE(index->folders[1].MatchesSize(16));
  // Without a Type the folder is a threshold one, and without a Threshold the tolerance is 2: 48
  // accepts 46 to 50.
  EXPECT_EQ(index->folders[2].type, IconThemeFolder::Type::kThreshold);
  EXPECT_TRUE(index->folders[2].MatchesSize(50));
  EXPECT_FALSE(index->folders[2].MatchesSize(16));
  EXPECT_FALSE(ReadIconThemeIndex("[Desktop Entry]\n"));
}

}  // namespace
}  // namespace qx
