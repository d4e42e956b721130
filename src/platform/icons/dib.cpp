/*
 * Turns the bitmap inside an icon into 32-bit ARGB pixels, top row first. ReadLayout takes the
 * size and depth from DescribeIconImage, works out where palette, colour rows and mask rows start,
 * and refuses a block too short to hold them. The pixel helpers then dereference their reads
 * unchecked, so they may only be given a layout that ReadLayout returned and coordinates inside
 * it. DecodeIconDib decides once per image whether alpha or the mask governs transparency.
 */
#include "platform/icons/dib.h"

#include <cstdint>

#include "platform/icons/byte_reader.h"
#include "platform/icons/icon_picture.h"

namespace qx {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr int kMaxPaletteEntries = 256;

// Offsets and strides are in bytes, the offsets counted from the start of the bitmap header. The
// height is that of the picture alone, half of what the header states.
struct DibLayout {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  qint64 paletteOffset = 0;
  qint64 paletteEntries = 0;
  qint64 colourOffset = 0;
  qint64 colourStride = 0;
  qint64 maskOffset = 0;
  qint64 maskStride = 0;
};

// Rows of a bitmap are padded to whole 32-bit words.
qint64 RowStride(qint64 width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

// A 16 × 16 image of 4 bits with a 40-byte header and no colour count gets 16 palette entries, so
// its colours start at 40 + 64 = 104. Its rows take 8 bytes, which puts the mask at 104 + 128 =
// 232, and mask rows of 4 bytes end the image at 296.
std::optional<DibLayout> ReadLayout(const ByteReader& reader) {
  const auto picture = DescribeIconImage(*reader.Tail(0));
  if (!picture || picture->format != IconFormat::kDib) return std::nullopt;
  DibLayout layout;
  layout.width = picture->width;
  layout.height = picture->height;
  layout.bitCount = picture->bitCount;
  const auto headerSize = reader.U32(0);
  const auto coloursUsed = reader.U32(32);
  if (!headerSize || !coloursUsed || *coloursUsed > kMaxPaletteEntries) return std::nullopt;
  layout.paletteOffset = *headerSize;
  layout.paletteEntries = *coloursUsed;
  // A count of zero means the full palette of the depth, such as 16 entries for 4 bits.
  if (layout.bitCount <= 8 && layout.paletteEntries == 0) {
    layout.paletteEntries = qint64{1} << layout.bitCount;
  }
  layout.colourOffset = layout.paletteOffset + layout.paletteEntries * 4;
  layout.colourStride = RowStride(layout.width, layout.bitCount);
  layout.maskOffset = layout.colourOffset + layout.colourStride * layout.height;
  layout.maskStride = RowStride(layout.width, 1);
  // The palette needs no check of its own, since it ends where the colour rows begin.
  if (!reader.Has(layout.colourOffset, layout.colourStride * layout.height) ||
      !reader.Has(layout.maskOffset, layout.maskStride * layout.height)) {
    return std::nullopt;
  }
  return layout;
}

// The bytes are stored blue, green, red; the result is 0x00RRGGBB.
std::uint32_t Bgr(const ByteReader& reader, qint64 offset) {
  return static_cast<std::uint32_t>(*reader.U8(offset + 2)) << 16 |
         static_cast<std::uint32_t>(*reader.U8(offset + 1)) << 8 | *reader.U8(offset);
}

// The colour of pixel x of a colour row, alpha excluded (32-bit rows keep it).
std::uint32_t ColourAt(const ByteReader& reader, const DibLayout& layout, qint64 row, int x) {
  if (layout.bitCount == 32) return *reader.U32(row + qint64{x} * 4);
  if (layout.bitCount == 24) return Bgr(reader, row + qint64{x} * 3);
  const int perByte = 8 / layout.bitCount;
  const int byte = *reader.U8(row + x / perByte);
  // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
  const int shift = 8 - layout.bitCount * (x % perByte + 1);
  const int index = (byte >> shift) & ((1 << layout.bitCount) - 1);
  // A palette shorter than the depth allows leaves the other indexes black.
  if (index >= layout.paletteEntries) return 0;
  return Bgr(reader, layout.paletteOffset + qint64{index} * 4);
}

// Pixel 10 is bit 5 of the row's second byte.
bool MaskBit(const ByteReader& reader, qint64 row, int x) {
  return (*reader.U8(row + x / 8) >> (7 - x % 8) & 1) != 0;
}

// A 32-bit image whose alpha bytes are all zero would come out invisible, so it counts as having
// no alpha and falls back to the mask.
bool HasAlpha(const ByteReader& reader, const DibLayout& layout) {
  if (layout.bitCount != 32) return false;
  for (int y = 0; y < layout.height; ++y) {
    const qint64 row = layout.colourOffset + layout.colourStride * y;
    for (int x = 0; x < layout.width; ++x) {
      if ((*reader.U32(row + qint64{x} * 4) & kOpaque) != 0) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<PixelImage> DecodeIconDib(QByteArrayView bytes) {
  const ByteReader reader(bytes);
  const auto layout = ReadLayout(reader);
  if (!layout) return std::nullopt;
  const bool useAlpha = HasAlpha(reader, *layout);
  PixelImage image;
  image.width = layout->width;
  image.height = layout->height;
  image.argb.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    // Bitmap rows run from the bottom of the picture up.
    const qint64 bitmapRow = image.height - 1 - y;
    const qint64 colourRow = layout->colourOffset + layout->colourStride * bitmapRow;
    const qint64 maskRow = layout->maskOffset + layout->maskStride * bitmapRow;
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t pixel = ColourAt(reader, *layout, colourRow, x);
      if (!useAlpha) {
        // A masked pixel shows the background; one that would invert it is
        // shown as transparent too, since a surface cannot invert.
        pixel = MaskBit(reader, maskRow, x) ? 0 : (pixel | kOpaque);
      }
      image.argb[static_cast<size_t>(y) * image.width + x] = pixel;
    }
  }
  return image;
}

}  // namespace qx
