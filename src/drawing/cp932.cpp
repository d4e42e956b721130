#include "drawing/cp932.h"

#include <QStringEncoder>

namespace qx {

namespace {

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

QByteArray ToCp932(const QString& text) {
  QStringEncoder encoder("Windows-31J");
  const QByteArray encoded = encoder.encode(text);
  if (!encoder.hasError()) return encoded;
  // The codec marks a character it cannot hold with the pair FC FC, which is
  // no character of the code page; the platform's own conversion writes "?".
  QByteArray result;
  result.reserve(encoded.size());
  for (qsizetype i = 0; i < encoded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(encoded[i]);
    if (IsLeadByte(byte) && i + 1 < encoded.size()) {
      const auto trail = static_cast<unsigned char>(encoded[i + 1]);
      if (byte == 0xFC && trail == 0xFC) {
        result.append('?');
      } else {
        result.append(encoded[i]);
        result.append(encoded[i + 1]);
      }
      ++i;
    } else {
      result.append(encoded[i]);
    }
  }
  return result;
}

int Cp932ByteCount(const QString& text) { return static_cast<int>(ToCp932(text).size()); }

}  // namespace qx
