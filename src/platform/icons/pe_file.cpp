/*
 * Digs the images of one icon group out of the bytes of a PE file and leaves the choice among them
 * to PickSmallIcon. The headers give the section table and the address of the resources, a tree of
 * directories by type, name and language. Its leaves hold addresses of the loaded image, not file
 * offsets, so each goes back through the section table to reach its bytes. A group holds just the
 * ids of its images, which are then looked up among the resources of the icon type.
 */
#include "platform/icons/pe_file.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/icons/byte_reader.h"

namespace qx {
namespace {

constexpr std::uint16_t kMzSignature = 0x5A4D;
constexpr std::uint32_t kPeSignature = 0x00004550;
constexpr qint64 kNewHeaderOffsetField = 0x3C;
constexpr qint64 kCoffHeaderBytes = 20;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
// Counted from zero among the data directories, so a file must declare at least three of them to
// have resources.
constexpr std::uint32_t kResourceDirectory = 2;
constexpr qint64 kSectionHeaderBytes = 40;
constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kGroupIconType = 14;
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr qint64 kResourceDirectoryBytes = 16;
constexpr qint64 kResourceEntryBytes = 8;
constexpr qint64 kGroupHeaderBytes = 6;
constexpr qint64 kGroupEntryBytes = 14;
constexpr int kLargestResourceId = 0xFFFF;
// Real programs have a few dozen sections and icon groups of a few dozen
// images; the bounds keep a hostile file's lookups short.
constexpr int kMaxSections = 1024;
constexpr int kMaxGroupImages = 256;

// One stretch of the loaded image, at virtualAddress, and the file bytes that fill it, at
// rawOffset. The two sizes are independent: either may be the larger.
struct Section {
  std::uint32_t virtualAddress = 0;
  std::uint32_t virtualSize = 0;
  std::uint32_t rawOffset = 0;
  std::uint32_t rawSize = 0;
};

// One row of a resource directory. For a named row id is the offset of its name, not a number, so
// check named before comparing id.
struct ResourceEntry {
  bool named = false;
  std::uint32_t id = 0;
  bool directory = false;
  std::uint32_t target = 0;  // offset from the start of the resources
};

// The section table and resource address of a PE file. Open is the way to get one from bytes; it
// fills both fields or returns nothing.
class PeImage {
 public:
  static std::optional<PeImage> Open(QByteArrayView data);

  // The file bytes that hold size bytes of the loaded image from rva on.
  std::optional<QByteArrayView> AtRva(std::uint32_t rva, std::uint32_t size) const;
  // The resources: from their start to the end of the section that holds them.
  std::optional<QByteArrayView> Resources() const;

 private:
  PeImage(QByteArrayView data) : reader_(data) {}
  // The file offset of rva and how many bytes of its section follow it.
  std::optional<std::pair<qint64, qint64>> Locate(std::uint32_t rva) const;

  ByteReader reader_;
  std::vector<Section> sections_;
  std::uint32_t resourceRva_ = 0;
};

std::optional<qint64> PeHeaderOffset(const ByteReader& reader) {
  // An empty read compares unequal to any value, so bytes too short for the field fail here just
  // as a wrong signature does.
  if (reader.U16(0) != kMzSignature) return std::nullopt;
  const auto offset = reader.U32(kNewHeaderOffsetField);
  if (!offset || reader.U32(*offset) != kPeSignature) return std::nullopt;
  return *offset;
}

std::optional<PeImage> PeImage::Open(QByteArrayView data) {
  PeImage image(data);
  const ByteReader& reader = image.reader_;
  const auto peHeader = PeHeaderOffset(reader);
  if (!peHeader) return std::nullopt;
  // The COFF header starts right after the four signature bytes.
  const qint64 coff = *peHeader + 4;
  const auto sectionCount = reader.U16(coff + 2);
  const auto optionalSize = reader.U16(coff + 16);
  const qint64 optional = coff + kCoffHeaderBytes;
  const auto magic = reader.U16(optional);
  if (!sectionCount || !optionalSize || !magic) return std::nullopt;
  if (*magic != kPe32Magic && *magic != kPe32PlusMagic) return std::nullopt;
  // The data directories follow the fields that differ between 32 and 64 bits.
  const qint64 countField = optional + (*magic == kPe32Magic ? 92 : 108);
  const qint64 directories = countField + 4;
  const auto directoryCount = reader.U32(countField);
  const qint64 resourceField = directories + kResourceDirectory * 8;
  // The optional header's own size must cover the resource entry too, since the section table
  // starts where that header ends. For PE32 the entry is at 92 + 4 + 16 = 112, so the size must be
  // at least 120; for PE32+ it must be at least 136.
  if (!directoryCount || *directoryCount <= kResourceDirectory ||
      resourceField + 8 > optional + *optionalSize) {
    return std::nullopt;
  }
  const auto resourceRva = reader.U32(resourceField);
  // An address of zero is how a file says that it has no resources.
  if (!resourceRva || *resourceRva == 0) return std::nullopt;
  image.resourceRva_ = *resourceRva;
  const qint64 table = optional + *optionalSize;
  // The whole table is checked here, which is what lets the loop below dereference its reads
  // without a test.
  if (*sectionCount > kMaxSections || !reader.Has(table, kSectionHeaderBytes * *sectionCount)) {
    return std::nullopt;
  }
  for (int i = 0; i < *sectionCount; ++i) {
    const qint64 header = table + kSectionHeaderBytes * i;
    // A section header stores each size before its address, the other way round from Section,
    // hence the crossed offsets.
    image.sections_.push_back(Section{*reader.U32(header + 12), *reader.U32(header + 8),
                                      *reader.U32(header + 20), *reader.U32(header + 16)});
  }
  return image;
}

std::optional<std::pair<qint64, qint64>> PeImage::Locate(std::uint32_t rva) const {
  for (const Section& section : sections_) {
    if (rva < section.virtualAddress) continue;
    const qint64 into = qint64{rva} - section.virtualAddress;
    // Take a virtual size of 0x1000 and a raw size of 0x600. An rva 0x200 into the section has
    // 0x400 bytes left, or fewer if the file ends sooner; one 0x800 in belongs to the section but
    // has no file bytes, so the search ends with nothing.
    const qint64 extent = std::max(section.virtualSize, section.rawSize);
    if (into >= extent) continue;
    // Past the raw data the section is zeros that the file does not hold.
    if (into >= section.rawSize) return std::nullopt;
    const qint64 offset = qint64{section.rawOffset} + into;
    const qint64 available = std::min<qint64>(section.rawSize - into, reader_.Size() - offset);
    if (!reader_.Has(offset, 0) || available <= 0) return std::nullopt;
    return std::make_pair(offset, available);
  }
  return std::nullopt;
}

std::optional<QByteArrayView> PeImage::AtRva(std::uint32_t rva, std::uint32_t size) const {
  const auto place = Locate(rva);
  // The size must fit in what is left of this one section; a range is not continued into the next.
  if (!place || size > place->second) return std::nullopt;
  return reader_.Slice(place->first, size);
}

std::optional<QByteArrayView> PeImage::Resources() const {
  const auto place = Locate(resourceRva_);
  if (!place) return std::nullopt;
  return reader_.Slice(place->first, place->second);
}

std::optional<std::vector<ResourceEntry>> ReadDirectory(const ByteReader& resources,
                                                        std::uint32_t offset) {
  const auto named = resources.U16(qint64{offset} + 12);
  const auto numbered = resources.U16(qint64{offset} + 14);
  if (!named || !numbered) return std::nullopt;
  const qint64 first = qint64{offset} + kResourceDirectoryBytes;
  // Named rows come first, then numbered ones, in one unbroken array. The sum is taken in 64 bits,
  // and two zero counts give an empty list rather than a failure.
  const qint64 count = qint64{*named} + *numbered;
  if (!resources.Has(first, count * kResourceEntryBytes)) return std::nullopt;
  std::vector<ResourceEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  for (qint64 i = 0; i < count; ++i) {
    const std::uint32_t name = *resources.U32(first + i * kResourceEntryBytes);
    const std::uint32_t data = *resources.U32(first + i * kResourceEntryBytes + 4);
    // The high bit is a flag in both words: in the first it marks a named row, in the second a
    // target that is another directory. It is cleared so that the rest serves as a plain id or
    // offset.
    entries.push_back(ResourceEntry{(name & kHighBit) != 0, name & ~kHighBit,
                                    (data & kHighBit) != 0, data & ~kHighBit});
  }
  return entries;
}

std::optional<ResourceEntry> FindNumbered(const std::vector<ResourceEntry>& entries,
                                          std::uint32_t id) {
  for (const ResourceEntry& entry : entries) {
    if (!entry.named && entry.id == id) return entry;
  }
  return std::nullopt;
}

// The resources of one type, then one name, then its languages: the bytes of
// the first language's data.
class ResourceTree {
 public:
  ResourceTree(const PeImage& image, QByteArrayView resources)
      : image_(image), resources_(resources) {}

  std::optional<std::vector<ResourceEntry>> NamesOfType(std::uint32_t type) const {
    const auto types = ReadDirectory(resources_, 0);
    if (!types) return std::nullopt;
    const auto entry = FindNumbered(*types, type);
    // A type row must lead to a directory of names; one that points straight at data is treated as
    // damage.
    if (!entry || !entry->directory) return std::nullopt;
    return ReadDirectory(resources_, entry->target);
  }

  std::optional<QByteArrayView> DataOf(const ResourceEntry& name) const {
    if (!name.directory) return std::nullopt;
    const auto languages = ReadDirectory(resources_, name.target);
    if (!languages) return std::nullopt;
    for (const ResourceEntry& language : *languages) {
      // Data rows alone are leaves here. The first one decides: if it cannot be read, later
      // languages are not tried.
      if (language.directory) continue;
      const auto rva = resources_.U32(language.target);
      const auto size = resources_.U32(qint64{language.target} + 4);
      if (!rva || !size) return std::nullopt;
      // The leaf holds an rva, unlike the directory targets, which count from the start of the
      // resources.
      return image_.AtRva(*rva, *size);
    }
    return std::nullopt;
  }

 private:
  // Held by reference, so the image must outlive the tree.
  const PeImage& image_;
  ByteReader resources_;
};

std::optional<ResourceEntry> ChooseGroup(const std::vector<ResourceEntry>& groups, int index) {
  // Zero and up is a position among all groups, named ones included; below zero is a resource
  // number, so −5 finds the group with id 5, wherever it stands.
  if (index >= 0) {
    if (index >= static_cast<qint64>(groups.size())) return std::nullopt;
    return groups[static_cast<size_t>(index)];
  }
  // Tested before the sign is turned, so that negating the least int cannot overflow.
  if (index < -kLargestResourceId) return std::nullopt;
  return FindNumbered(groups, static_cast<std::uint32_t>(-index));
}

std::vector<IconCandidate> GroupImages(const ResourceTree& tree, QByteArrayView group,
                                       const std::vector<ResourceEntry>& icons) {
  std::vector<IconCandidate> candidates;
  const ByteReader reader(group);
  const auto reserved = reader.U16(0);
  const auto type = reader.U16(2);
  const auto count = reader.U16(4);
  // An icon group starts with a zero word and then type 1; anything else gives no candidates.
  if (!reserved || !type || !count || *reserved != 0 || *type != 1) return candidates;
  if (!reader.Has(kGroupHeaderBytes, kGroupEntryBytes * *count)) return candidates;
  // The map points into icons, which must stay unchanged while it is used. When an id occurs
  // twice, emplace keeps the first.
  std::unordered_map<std::uint32_t, const ResourceEntry*> iconsById;
  for (const ResourceEntry& icon : icons) {
    if (!icon.named) iconsById.emplace(icon.id, &icon);
  }
  // Images past the bound are ignored, though the check above still asks for the bytes of every
  // declared entry.
  for (int i = 0; i < std::min<int>(*count, kMaxGroupImages); ++i) {
    const std::uint32_t id = *reader.U16(kGroupHeaderBytes + kGroupEntryBytes * i + 12);
    const auto icon = iconsById.find(id);
    // An image that is absent or unreadable is skipped, so the rest of the group can still supply
    // an icon.
    if (icon == iconsById.end()) continue;
    const auto bytes = tree.DataOf(*icon->second);
    if (!bytes) continue;
    if (auto candidate = DescribeIconImage(*bytes)) candidates.push_back(*candidate);
  }
  return candidates;
}

}  // namespace

bool LooksLikePeFile(QByteArrayView data) { return PeHeaderOffset(ByteReader(data)).has_value(); }

std::optional<IconPicture> ReadPeSmallIcon(QByteArrayView data, int index, int side) {
  const auto image = PeImage::Open(data);
  if (!image) return std::nullopt;
  const auto resources = image->Resources();
  if (!resources) return std::nullopt;
  const ResourceTree tree(*image, *resources);
  const auto groups = tree.NamesOfType(kGroupIconType);
  const auto icons = tree.NamesOfType(kIconType);
  if (!groups || !icons) return std::nullopt;
  const auto group = ChooseGroup(*groups, index);
  if (!group) return std::nullopt;
  const auto groupBytes = tree.DataOf(*group);
  if (!groupBytes) return std::nullopt;
  return PickSmallIcon(GroupImages(tree, *groupBytes, *icons), side);
}

}  // namespace qx
