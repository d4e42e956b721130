/*
 * Finds icons by name in a hash table that is read straight from the cache's bytes. Read checks
 * the version and the bucket table and loads the folder names, and ImagesOf relies on those checks
 * when it hashes a name, picks a bucket and follows its chain. Offsets stored in the cache count
 * from the start of the block, and each read through U32, U16 or StringAt checks its own range.
 */
#include "platform/icons/icon_theme_cache.h"

#include <cstring>

namespace qx {
namespace {

constexpr std::uint16_t kMajorVersion = 1;
// Marks the end of a chain, and a bucket without icons.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Far more than any real theme holds; keeps a hostile file's walks short.
constexpr std::uint32_t kMaxFolders = 4096;
// Also ends the walk of a chain that loops back on itself.
constexpr std::uint32_t kMaxChain = 4096;
constexpr std::uint32_t kMaxImages = 4096;
constexpr qsizetype kMaxString = 4096;

// The hash the cache's writer files names under.
std::uint32_t NameHash(QByteArrayView name) {
  if (name.isEmpty()) return 0;
  // Bytes from 0x80 up are sign-extended; taking them as unsigned would send non-ASCII names to
  // other buckets.
  std::uint32_t hash = static_cast<std::uint32_t>(static_cast<signed char>(name[0]));
  for (qsizetype i = 1; i < name.size(); ++i) {
    // This is hash × 31 plus the byte: "ab" gives 97 × 31 + 98 = 3105.
    hash = (hash << 5) - hash + static_cast<std::uint32_t>(static_cast<signed char>(name[i]));
  }
  return hash;
}

}  // namespace

std::optional<IconThemeCache> IconThemeCache::Read(QByteArrayView bytes) {
  IconThemeCache cache(bytes);
  const auto major = cache.U16(0);
  const auto hashOffset = cache.U32(4);
  const auto listOffset = cache.U32(8);
  if (!major || *major != kMajorVersion || !hashOffset || !listOffset) return std::nullopt;
  // Once this read succeeds, the size is at least the offset plus 4, so the subtraction below
  // cannot wrap.
  const auto buckets = cache.U32(*hashOffset);
  // ImagesOf takes the hash modulo this count, so zero must not get through.
  if (!buckets || *buckets == 0) return std::nullopt;
  // Every bucket must lie inside the block.
  if (*buckets > (static_cast<std::uint64_t>(bytes.size()) - *hashOffset - 4) / 4) {
    return std::nullopt;
  }
  cache.hashOffset_ = *hashOffset;
  cache.buckets_ = *buckets;
  if (!cache.ReadFolders(*listOffset)) return std::nullopt;
  return cache;
}

bool IconThemeCache::ReadFolders(std::uint32_t listOffset) {
  const auto count = U32(listOffset);
  if (!count || *count > kMaxFolders) return false;
  folders_.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto offset = U32(listOffset + 4 + 4 * i);
    const auto name = offset ? StringAt(*offset) : std::nullopt;
    // Images refer to folders by position, so skipping one bad name would shift all later ones;
    // the whole cache is refused instead.
    if (!name) return false;
    folders_.push_back(QString::fromUtf8(*name));
    folderIndex_.insert(folders_.back(), static_cast<int>(i));
  }
  return true;
}

std::vector<IconThemeCache::Image> IconThemeCache::ImagesOf(QByteArrayView name) const {
  std::vector<Image> images;
  if (name.isEmpty()) return images;
  const std::uint32_t bucket = NameHash(name) % buckets_;
  auto icon = U32(hashOffset_ + 4 + 4 * bucket);
  // An icon record holds the offsets of the next record, its name and its image list, in that
  // order. A record with an unreadable name is stepped over, and a link outside the block ends the
  // walk.
  for (std::uint32_t step = 0; icon && *icon != kNone && step < kMaxChain; ++step) {
    const auto nameOffset = U32(*icon + 4);
    const auto iconName = nameOffset ? StringAt(*nameOffset) : std::nullopt;
    if (iconName && *iconName == name) {
      if (const auto list = U32(*icon + 8)) ReadImages(*list, images);
      return images;
    }
    icon = U32(*icon);
  }
  return images;
}

// Each image takes 8 bytes, of which the folder index and the suffix flags are read. A list that
// runs past the block keeps the images found so far, while one with an unknown folder index is
// dropped alone.
void IconThemeCache::ReadImages(std::uint32_t listOffset, std::vector<Image>& images) const {
  const auto count = U32(listOffset);
  if (!count) return;
  const std::uint32_t bounded = std::min(*count, kMaxImages);
  for (std::uint32_t i = 0; i < bounded; ++i) {
    const std::uint32_t at = listOffset + 4 + 8 * i;
    const auto folder = U16(at);
    const auto suffixes = U16(at + 2);
    if (!folder || !suffixes) return;
    if (*folder < folders_.size()) images.push_back(Image{*folder, *suffixes});
  }
}

std::optional<QByteArrayView> IconThemeCache::StringAt(std::uint32_t offset) const {
  if (offset >= static_cast<std::uint64_t>(bytes_.size())) return std::nullopt;
  // One byte more than the longest name leaves room for its terminator, which the result excludes.
  const QByteArrayView rest =
      bytes_.sliced(offset).first(std::min<qsizetype>(bytes_.size() - offset, kMaxString + 1));
  const void* end = std::memchr(rest.data(), '\0', static_cast<size_t>(rest.size()));
  if (end == nullptr) return std::nullopt;
  return rest.first(static_cast<const char*>(end) - rest.data());
}

// The cache is big-endian.
std::optional<std::uint32_t> IconThemeCache::U32(std::uint32_t offset) const {
  // The sum is made in 64 bits, as an offset near 0xFFFFFFFF would wrap in 32 and pass the check.
  if (static_cast<std::uint64_t>(offset) + 4 > static_cast<std::uint64_t>(bytes_.size())) {
    return std::nullopt;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
         std::uint32_t{p[3]};
}

std::optional<std::uint16_t> IconThemeCache::U16(std::uint32_t offset) const {
  if (static_cast<std::uint64_t>(offset) + 2 > static_cast<std::uint64_t>(bytes_.size())) {
    return std::nullopt;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset;
  return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

}  // namespace qx
