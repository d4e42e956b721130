/*
 * Writes the binary formats field by field into byte arrays, low byte first. The Put functions
 * append, while the Set functions overwrite bytes that are already there, for offsets and sizes
 * known only later. MakeDib and the PNG helpers make single images. MakeIco and MakePe wrap such
 * images in any mix and read their sizes back through FactsOf, so an image needs no description
 * beside it. No state is kept between calls, and plans are written as given without being checked.
 */
#pragma once

// Icon containers built byte by byte for tests, benchmarks and fuzz seeds:
// bitmaps with masks, PNGs, icon files and small Windows programs whose
// resources hold icon groups.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace qx::testing {

// Keeps the low 8 bits only, which lets callers pass a shifted value without masking it first.
inline void PutU8(QByteArray& out, int value) { out.append(static_cast<char>(value & 0xFF)); }
// The low byte goes first: 0x1234 becomes 34 12.
inline void PutU16(QByteArray& out, int value) {
  PutU8(out, value);
  PutU8(out, value >> 8);
}
inline void PutU32(QByteArray& out, std::uint32_t value) {
  PutU16(out, static_cast<int>(value & 0xFFFF));
  PutU16(out, static_cast<int>(value >> 16));
}
// Both bytes must already exist in the array; this never makes it longer.
inline void SetU16(QByteArray& out, qsizetype at, int value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void SetU32(QByteArray& out, qsizetype at, std::uint32_t value) {
  SetU16(out, at, static_cast<int>(value & 0xFFFF));
  SetU16(out, at + 2, static_cast<int>(value >> 16));
}
// Adds nothing when the size is already a multiple. The multiple must not be zero.
inline void PadTo(QByteArray& out, qsizetype multiple) {
  while (out.size() % multiple != 0) out.append('\0');
}

// An icon bitmap: header, palette, colour rows bottom up, AND mask.
struct DibPlan {
  int width = 16;
  int height = 16;
  int bitCount = 32;
  // Its length goes into the header as the number of colours used, so it should cover each index
  // that pixel returns.
  std::vector<std::uint32_t> palette;  // 0xRRGGBB, for 8 bits and fewer
  // Palette index for 8 bits and fewer, 0xAARRGGBB (24 bits: 0xRRGGBB) above.
  std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0xFF000000u; };
  // True makes the pixel transparent. Coordinates count from the top left, here and in pixel,
  // although rows are stored bottom up.
  std::function<bool(int x, int y)> masked = [](int, int) { return false; };
};

inline QByteArray MakeDib(const DibPlan& plan) {
  QByteArray out;
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(plan.width));
  // The format counts the colour rows and the mask rows together, so a 16 pixel high icon says 32.
  // FactsOf halves it again.
  PutU32(out, static_cast<std::uint32_t>(plan.height * 2));
  PutU16(out, 1);
  PutU16(out, plan.bitCount);
  PutU32(out, 0);  // uncompressed
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(plan.palette.size()));
  PutU32(out, 0);
  // Low byte first, 0xRRGGBB comes out as blue, green, red and a zero, the order of a palette
  // entry.
  for (std::uint32_t colour : plan.palette) PutU32(out, colour & 0xFFFFFF);
  for (int y = plan.height - 1; y >= 0; --y) {
    const qsizetype rowStart = out.size();
    int bits = 0;
    int filled = 0;
    for (int x = 0; x < plan.width; ++x) {
      const std::uint32_t value = plan.pixel(x, y);
      if (plan.bitCount == 32) {
        PutU32(out, value);
      } else if (plan.bitCount == 24) {
        PutU8(out, static_cast<int>(value));
        PutU8(out, static_cast<int>(value >> 8));
        PutU8(out, static_cast<int>(value >> 16));
      } else {
        // The leftmost pixel takes the highest bits: at 4 bits, indexes 1 and 2 make 0x12. An
        // index too large for bitCount would spill into its neighbour.
        bits = bits << plan.bitCount | static_cast<int>(value);
        filled += plan.bitCount;
        if (filled == 8) {
          PutU8(out, bits);
          bits = filled = 0;
        }
      }
    }
    // A row that ends inside a byte is moved up to the high bits. Ten 1-bit pixels leave two over,
    // and if both are set the last byte is 0xC0.
    if (filled > 0) PutU8(out, bits << (8 - filled));
    while ((out.size() - rowStart) % 4 != 0) out.append('\0');
  }
  // The mask follows at every depth, 32 bits included. It has one bit per pixel and rows padded to
  // 4 bytes, so a 16 pixel row is 2 bytes and 2 of padding.
  for (int y = plan.height - 1; y >= 0; --y) {
    const qsizetype rowStart = out.size();
    for (int x = 0; x < plan.width; x += 8) {
      int byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (x + bit < plan.width && plan.masked(x + bit, y)) byte |= 0x80 >> bit;
      }
      PutU8(out, byte);
    }
    while ((out.size() - rowStart) % 4 != 0) out.append('\0');
  }
  return out;
}

// A 24-bit bitmap of one opaque colour (0xRRGGBB), its top-left masked
// square of maskedSide pixels transparent.
inline QByteArray SolidDib(int side, std::uint32_t rgb, int maskedSide = 0) {
  DibPlan plan;
  plan.width = plan.height = side;
  plan.bitCount = 24;
  plan.pixel = [rgb](int, int) { return rgb; };
  plan.masked = [maskedSide](int x, int y) { return x < maskedSide && y < maskedSide; };
  return MakeDib(plan);
}

inline QByteArray EncodeImage(const QImage& image, const char* format) {
  QByteArray bytes;
  // The buffer writes straight into bytes, which therefore has to be declared first and outlive
  // it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

inline QImage SolidImage(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

inline QByteArray SolidPng(int side, QColor colour) {
  return EncodeImage(SolidImage(side, side, colour), "PNG");
}

// A 48 × 48 drawing filled with one colour (0xRRGGBB).
inline QByteArray SolidSvg(std::uint32_t rgb) {
  return QStringLiteral(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\">"
             "<rect width=\"48\" height=\"48\" fill=\"#%1\"/></svg>")
      .arg(rgb, 6, 16, QLatin1Char('0'))
      .toUtf8();
}

// The header fields that an icon file's directory and an icon group repeat.
struct ImageFacts {
  int width = 0;
  int height = 0;
  int bitCount = 32;
};

inline ImageFacts FactsOf(const QByteArray& image) {
  // A PNG has no bitmap header to read, so it is decoded for its size. It counts as 32 bits
  // whatever depth it is stored in.
  if (image.startsWith("\x89PNG")) {
    const QImage decoded = QImage::fromData(image);
    return {decoded.width(), decoded.height(), 32};
  }
  const auto u16 = [&](int at) {
    // Without the unsigned casts a byte of 0x80 or more could be sign-extended and spoil the high
    // half.
    return static_cast<int>(static_cast<std::uint8_t>(image[at]) |
                            static_cast<std::uint8_t>(image[at + 1]) << 8);
  };
  // Offsets in the header that MakeDib writes: width at 4, doubled height at 8, bit count at 14.
  // The image must have at least 16 bytes.
  return {u16(4), u16(8) / 2, u16(14)};
}

// An icon (type 1) or cursor (type 2) file holding the images in this order.
inline QByteArray MakeIco(const std::vector<QByteArray>& images, int type = 1) {
  QByteArray out;
  PutU16(out, 0);
  PutU16(out, type);
  PutU16(out, static_cast<int>(images.size()));
  // Image data starts after the 6 byte header and one 16 byte entry per image: with two images the
  // first lies at 38.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const QByteArray& image : images) {
    const ImageFacts facts = FactsOf(image);
    // The field is one byte wide, and the format writes 256 as 0.
    PutU8(out, facts.width >= 256 ? 0 : facts.width);
    PutU8(out, facts.height >= 256 ? 0 : facts.height);
    PutU8(out, 0);
    PutU8(out, 0);
    // In a cursor file these two fields are the hot spot instead of planes and bit count, so it is
    // put at 0, 0.
    PutU16(out, type == 1 ? 1 : 0);
    PutU16(out, type == 1 ? facts.bitCount : 0);
    PutU32(out, static_cast<std::uint32_t>(image.size()));
    PutU32(out, offset);
    offset += static_cast<std::uint32_t>(image.size());
  }
  for (const QByteArray& image : images) out += image;
  return out;
}

// One icon group of a program: its resource number and its images.
struct PeIconGroup {
  int id = 1;
  std::vector<QByteArray> images;
};

// A Windows program (or, with library set, a DLL) of one resource section
// holding the groups in this order and their images as RT_ICON resources
// numbered 1, 2, ... in the order met.
inline QByteArray MakePe(const std::vector<PeIconGroup>& groups, bool sixtyFourBit = false,
                         bool library = false) {
  // The section lies at kRawOffset in the file but at kSectionRva once loaded. Folder offsets
  // count from the section's start, whereas data entries hold loaded addresses.
  constexpr std::uint32_t kSectionRva = 0x1000;
  constexpr std::uint32_t kRawOffset = 0x400;
  // Set on a folder entry's offset when it leads to another folder and not to a data entry.
  constexpr std::uint32_t kHighBit = 0x80000000u;

  std::vector<QByteArray> icons;
  std::vector<QByteArray> groupData;
  for (const PeIconGroup& group : groups) {
    QByteArray data;
    PutU16(data, 0);
    PutU16(data, 1);
    PutU16(data, static_cast<int>(group.images.size()));
    for (const QByteArray& image : group.images) {
      icons.push_back(image);
      const ImageFacts facts = FactsOf(image);
      PutU8(data, facts.width >= 256 ? 0 : facts.width);
      PutU8(data, facts.height >= 256 ? 0 : facts.height);
      PutU8(data, 0);
      PutU8(data, 0);
      PutU16(data, 1);
      PutU16(data, facts.bitCount);
      PutU32(data, static_cast<std::uint32_t>(image.size()));
      // Taken after the push, so the first icon is 1, and the numbers run on across groups. They
      // must equal the i + 1 written in the icon folder below.
      PutU16(data, static_cast<int>(icons.size()));
    }
    groupData.push_back(data);
  }

  // Layout of the section: root, two type folders, one name folder per
  // resource, the data entries, then the data.
  const auto folderBytes = [](size_t entries) {
    return 16 + 8 * static_cast<std::uint32_t>(entries);
  };
  const std::uint32_t root = 0;
  const std::uint32_t iconType = root + folderBytes(2);
  const std::uint32_t groupType = iconType + folderBytes(icons.size());
  // All offsets are worked out before a byte is written, so the writing below must keep this
  // order. One group with one icon gives: icon folder 32, group folder 56, language folders 80 and
  // 104, data entries 128 and 144, data from 160.
  std::uint32_t next = groupType + folderBytes(groups.size());
  std::vector<std::uint32_t> iconLanguage, groupLanguage;
  for (size_t i = 0; i < icons.size(); ++i, next += folderBytes(1)) iconLanguage.push_back(next);
  for (size_t i = 0; i < groups.size(); ++i, next += folderBytes(1)) groupLanguage.push_back(next);
  std::vector<std::uint32_t> iconEntry, groupEntry;
  for (size_t i = 0; i < icons.size(); ++i, next += 16) iconEntry.push_back(next);
  for (size_t i = 0; i < groups.size(); ++i, next += 16) groupEntry.push_back(next);

  QByteArray section;
  const auto folder = [&](int named, int numbered) {
    PutU32(section, 0);
    PutU32(section, 0);
    PutU16(section, 4);
    PutU16(section, 0);
    PutU16(section, named);
    PutU16(section, numbered);
  };
  folder(0, 2);
  // 3 is the type RT_ICON and 14 is RT_GROUP_ICON; numbered entries stand in rising order.
  PutU32(section, 3);
  PutU32(section, iconType | kHighBit);
  PutU32(section, 14);
  PutU32(section, groupType | kHighBit);
  folder(0, static_cast<int>(icons.size()));
  for (size_t i = 0; i < icons.size(); ++i) {
    PutU32(section, static_cast<std::uint32_t>(i + 1));
    PutU32(section, iconLanguage[i] | kHighBit);
  }
  folder(0, static_cast<int>(groups.size()));
  for (size_t i = 0; i < groups.size(); ++i) {
    PutU32(section, static_cast<std::uint32_t>(groups[i].id));
    PutU32(section, groupLanguage[i] | kHighBit);
  }
  for (size_t i = 0; i < icons.size(); ++i) {
    folder(0, 1);
    PutU32(section, 0x409);
    PutU32(section, iconEntry[i]);
  }
  for (size_t i = 0; i < groups.size(); ++i) {
    folder(0, 1);
    PutU32(section, 0x409);
    PutU32(section, groupEntry[i]);
  }
  // Reserves the data entries as zeros. The place function fills the address and size of each and
  // leaves the other 8 bytes zero.
  section.append(QByteArray(16 * static_cast<qsizetype>(icons.size() + groups.size()), '\0'));
  const auto place = [&](const QByteArray& data, std::uint32_t entry) {
    // Padding comes before the address is taken; the other way round, the entry would point at the
    // padding.
    PadTo(section, 8);
    SetU32(section, entry, kSectionRva + static_cast<std::uint32_t>(section.size()));
    SetU32(section, entry + 4, static_cast<std::uint32_t>(data.size()));
    section += data;
  };
  for (size_t i = 0; i < icons.size(); ++i) place(icons[i], iconEntry[i]);
  for (size_t i = 0; i < groups.size(); ++i) place(groupData[i], groupEntry[i]);
  // Measured before the padding to the file alignment: this is the true length, while the header's
  // raw size below is the padded one.
  const std::uint32_t virtualSize = static_cast<std::uint32_t>(section.size());
  PadTo(section, 0x200);

  QByteArray file(0x40, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  // The field at 0x3C tells where the PE signature starts, directly after this 0x40 byte block.
  SetU32(file, 0x3C, 0x40);
  file += QByteArray("PE\0\0", 4);
  PutU16(file, sixtyFourBit ? 0x8664 : 0x14C);
  PutU16(file, 1);
  PutU32(file, 0);
  PutU32(file, 0);
  PutU32(file, 0);
  // The fixed fields, 112 or 96 bytes, and 16 directories of 8 bytes each.
  const int optionalSize = sixtyFourBit ? 240 : 224;
  PutU16(file, optionalSize);
  PutU16(file, library ? 0x2102 : 0x0102);
  const qsizetype optional = file.size();
  file.append(QByteArray(optionalSize, '\0'));
  SetU16(file, optional, sixtyFourBit ? 0x20B : 0x10B);
  SetU32(file, optional + 32, 0x1000);  // section alignment
  SetU32(file, optional + 36, 0x200);   // file alignment
  const qsizetype countField = optional + (sixtyFourBit ? 108 : 92);
  SetU32(file, countField, 16);
  // Directory 2 is the resource table. Directories are 8 bytes each and begin right after their 4
  // byte count.
  SetU32(file, countField + 4 + 2 * 8, kSectionRva);
  SetU32(file, countField + 4 + 2 * 8 + 4, virtualSize);
  QByteArray header(".rsrc\0\0\0", 8);
  PutU32(header, virtualSize);
  PutU32(header, kSectionRva);
  PutU32(header, static_cast<std::uint32_t>(section.size()));
  PutU32(header, kRawOffset);
  PutU32(header, 0);
  PutU32(header, 0);
  PutU16(header, 0);
  PutU16(header, 0);
  PutU32(header, 0x40000040);
  file += header;
  // The headers end at 352 or 368 bytes, well below kRawOffset, so the length of this filling is
  // positive.
  file.append(QByteArray(kRawOffset - file.size(), '\0'));
  file += section;
  return file;
}

}  // namespace qx::testing
