#include "platform/icons/icon_picture.h"

#include <algorithm>
#include <tuple>

#include "platform/icons/byte_reader.h"

namespace qx {
namespace {

constexpr std::uint32_t kPngIhdr = 0x52444849;  // "IHDR" read little-endian
constexpr int kPngBitCount = 32;

constexpr std::uint32_t kDibUncompressed = 0;

bool IsDecodableDibDepth(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

bool IsPng(QByteArrayView bytes) { return bytes.startsWith("\x89PNG\r\n\x1a\n"); }

std::uint32_t BigEndian32(QByteArrayView bytes, qint64 offset) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

bool UsableSide(qint64 side) { return side > 0 && side <= kMaxIconSide; }

std::optional<IconCandidate> DescribePng(QByteArrayView bytes) {
  // The signature, the IHDR chunk's length and type, then width and height.
  ByteReader reader(bytes);
  if (!reader.Has(8, 16) || reader.U32(12) != kPngIhdr) return std::nullopt;
  const qint64 width = BigEndian32(bytes, 16);
  const qint64 height = BigEndian32(bytes, 20);
  if (!UsableSide(width) || !UsableSide(height)) return std::nullopt;
  return IconCandidate{IconFormat::kPng, static_cast<int>(width), static_cast<int>(height),
                       kPngBitCount, bytes};
}

std::optional<IconCandidate> DescribeDib(QByteArrayView bytes) {
  ByteReader reader(bytes);
  const auto headerSize = reader.U32(0);
  const auto width = reader.I32(4);
  const auto bothHeights = reader.I32(8);
  const auto bitCount = reader.U16(14);
  const auto compression = reader.U32(16);
  if (!headerSize || *headerSize < 40 || !width || !bothHeights || !bitCount || !compression) {
    return std::nullopt;
  }
  if (!IsDecodableDibDepth(*bitCount) || *compression != kDibUncompressed) return std::nullopt;
  // An icon bitmap is as tall as its colour image and its mask together.
  const qint64 height = *bothHeights / 2;
  if (!UsableSide(*width) || !UsableSide(height)) return std::nullopt;
  return IconCandidate{IconFormat::kDib, *width, static_cast<int>(height), *bitCount, bytes};
}

// Orders candidates from best to worst for a side × side place.
auto Preference(const IconCandidate& picture, int side) {
  const auto square = [&picture](int wanted) {
    return picture.width == wanted && picture.height == wanted;
  };
  const int longest = std::max(picture.width, picture.height);
  // Exact first; then the 16 × 16 one, which a sharp screen shows as crisp
  // blocks; then larger ones, smallest first; then smaller ones, largest first.
  const int rank = square(side) ? 0 : square(kSmallIconSide) ? 1 : longest >= side ? 2 : 3;
  const int distance = rank == 2 ? longest : -longest;
  return std::make_tuple(rank, distance, -picture.bitCount);
}

}  // namespace

std::optional<IconCandidate> DescribeIconImage(QByteArrayView bytes) {
  return IsPng(bytes) ? DescribePng(bytes) : DescribeDib(bytes);
}

std::optional<IconPicture> PickSmallIcon(const std::vector<IconCandidate>& candidates, int side) {
  if (candidates.empty()) return std::nullopt;
  const auto best = std::min_element(candidates.begin(), candidates.end(),
                                     [side](const IconCandidate& a, const IconCandidate& b) {
                                       return Preference(a, side) < Preference(b, side);
                                     });
  return IconPicture{best->format, best->width, best->height, best->bitCount,
                     QByteArray(best->bytes.data(), best->bytes.size())};
}

}  // namespace qx
