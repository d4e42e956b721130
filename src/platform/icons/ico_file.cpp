/*
 * Walks the directory of an icon or cursor file, describes each image by its own header and leaves
 * the choice among them to PickSmallIcon.
 */
#include "platform/icons/ico_file.h"

#include <vector>

#include "platform/icons/byte_reader.h"

namespace qx {
namespace {

constexpr int kIconType = 1;
constexpr int kCursorType = 2;
constexpr qint64 kHeaderBytes = 6;
constexpr qint64 kEntryBytes = 16;

}  // namespace

bool LooksLikeIcoFile(QByteArrayView data) {
  const ByteReader reader(data);
  const auto reserved = reader.U16(0);
  const auto type = reader.U16(2);
  const auto count = reader.U16(4);
  if (!reserved || !type || !count || *reserved != 0 || *count == 0) return false;
  if (*type != kIconType && *type != kCursorType) return false;
  // The count has 16 bits, so the directory takes at most 65535 × 16 bytes and the product cannot
  // overflow.
  return reader.Has(kHeaderBytes, kEntryBytes * *count);
}

std::optional<IconPicture> ReadIcoSmallIcon(QByteArrayView data, int side) {
  if (!LooksLikeIcoFile(data)) return std::nullopt;
  const ByteReader reader(data);
  const int count = *reader.U16(4);
  std::vector<IconCandidate> candidates;
  for (int i = 0; i < count; ++i) {
    const qint64 entry = kHeaderBytes + kEntryBytes * i;
    // These reads cannot fail, because LooksLikeIcoFile has found room for the whole directory.
    const auto size = reader.U32(entry + 8);
    const auto offset = reader.U32(entry + 12);
    const auto bytes = reader.Slice(*offset, *size);
    if (!bytes) continue;
    if (auto candidate = DescribeIconImage(*bytes)) candidates.push_back(*candidate);
  }
  // Candidates only view data; the picture returned owns a copy of its bytes.
  return PickSmallIcon(candidates, side);
}

}  // namespace qx
