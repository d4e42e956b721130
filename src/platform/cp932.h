#pragma once

// Code page 932 as the drawing calls receive it: the texts of the windows are
// held as characters and turned into these bytes only at a drawing call.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

namespace qx {

inline bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The bytes of a character starting at i: two for a double-byte character.
inline int Cp932CharLength(const QByteArray& bytes, qsizetype i) {
  return IsCp932LeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
}

// The codec marks a character that the code page cannot hold with the pair
// FC FC, which is no character of it; the platform's conversion writes "?".
inline QByteArray ToCp932(const QString& text) {
  QStringEncoder encoder("Windows-31J");
  const QByteArray encoded = encoder.encode(text);
  if (!encoder.hasError()) return encoded;
  QByteArray result;
  result.reserve(encoded.size());
  for (qsizetype i = 0; i < encoded.size();) {
    const int length = Cp932CharLength(encoded, i);
    if (length == 2 && encoded[i] == '\xFC' && encoded[i + 1] == '\xFC') {
      result.append('?');
    } else {
      result.append(encoded.mid(i, length));
    }
    i += length;
  }
  return result;
}

// One byte for a half-width character, two for a full-width one.
inline int Cp932ByteCount(const QString& text) { return static_cast<int>(ToCp932(text).size()); }

}  // namespace qx
