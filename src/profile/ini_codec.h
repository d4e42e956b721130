#pragma once

// The two encodings a profile file can be in, and the conversions between
// them and the program's texts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace qx::ini {

// Code page 932 unless the file starts with a UTF-8 byte-order mark: a file
// turns to UTF-8 only when a text has to be stored that code page 932 cannot
// hold.
enum class Encoding { kCp932, kUtf8 };

inline constexpr QByteArrayView kUtf8Bom{"\xEF\xBB\xBF", 3};

// The bytes of the character that starts at pos: 1 or 2 in code page 932,
// 1 to 4 in UTF-8. A byte that starts no valid character counts alone, so
// that a broken lead byte never swallows the quote, "]" or blank after it.
qsizetype CharLength(Encoding encoding, QByteArrayView bytes, qsizetype pos);

// The longest prefix of at most limit bytes that ends on a character boundary.
qsizetype CutAtBoundary(Encoding encoding, QByteArrayView bytes, qsizetype limit);

// The first occurrence of an ASCII byte that is a character of its own (in
// code page 932 "]" can be the second byte of a double-byte character).
qsizetype FindAsciiChar(Encoding encoding, QByteArrayView bytes, char wanted);

bool IsAscii(QByteArrayView bytes);

// The text of the bytes; a byte that is not valid in the encoding becomes a
// replacement character, and *valid (when given) tells whether any did.
QString Decode(Encoding encoding, QByteArrayView bytes, bool* valid = nullptr);

// The bytes of the text, or nothing when the encoding cannot hold it (a
// character outside code page 932, or a lone surrogate).
std::optional<QByteArray> Encode(Encoding encoding, const QString& text);

}  // namespace qx::ini
