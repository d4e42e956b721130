#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace qx {

// Little-endian reads from a block of untrusted bytes. Every read states its
// offset and length and fails, rather than reading outside the block, when
// they do not fit.
class ByteReader {
 public:
  explicit ByteReader(QByteArrayView data) : data_(data) {}

  qint64 Size() const { return data_.size(); }

  bool Has(qint64 offset, qint64 length) const {
    return offset >= 0 && length >= 0 && offset <= Size() && length <= Size() - offset;
  }

  std::optional<std::uint8_t> U8(qint64 offset) const {
    if (!Has(offset, 1)) return std::nullopt;
    return Byte(offset);
  }

  std::optional<std::uint16_t> U16(qint64 offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
  }

  std::optional<std::uint32_t> U32(qint64 offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return static_cast<std::uint32_t>(Byte(offset)) |
           static_cast<std::uint32_t>(Byte(offset + 1)) << 8 |
           static_cast<std::uint32_t>(Byte(offset + 2)) << 16 |
           static_cast<std::uint32_t>(Byte(offset + 3)) << 24;
  }

  std::optional<std::int32_t> I32(qint64 offset) const {
    const auto value = U32(offset);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
  }

  std::optional<QByteArrayView> Slice(qint64 offset, qint64 length) const {
    if (!Has(offset, length)) return std::nullopt;
    return data_.sliced(offset, length);
  }

  // The bytes from offset to the end of the block.
  std::optional<QByteArrayView> Tail(qint64 offset) const {
    if (!Has(offset, 0)) return std::nullopt;
    return data_.sliced(offset);
  }

 private:
  std::uint8_t Byte(qint64 offset) const { return static_cast<std::uint8_t>(data_[offset]); }

  QByteArrayView data_;
};

}  // namespace qx
