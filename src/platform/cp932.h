#pragma once

// Code page 932 as the drawing calls count it: the texts of the windows are
// held as characters and drawn as they are; the byte counts of the drawing
// calls count the bytes of each character's code page 932 form.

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

// A character the code page lacks (é, €, 𠮷, an emoji) counts as the code
// page counts characters that look like it: one byte when it is drawn
// narrow, two when it is drawn wide (the wide and full-width blocks of
// Unicode: Hangul, CJK, full-width forms, emoji and the supplementary
// ideographs).
inline int Cp932BytesOfMissing(char32_t c) {
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F000 && c <= 0x1FAFF) ||
                    (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

// Calls visit(end, bytes) for each character of text in turn: end is the
// index in text just past it (a surrogate pair is one character), bytes its
// count in the code page.
template <typename Visit>
void ForEachCp932Character(const QString& text, Visit visit) {
  QStringEncoder encoder("Windows-31J");
  const QByteArray whole = encoder.encode(text);
  const bool allFit = !encoder.hasError();
  qsizetype at = 0;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype next = i + 1;
    char32_t code = text[i].unicode();
    if (text[i].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(text[i], text[next]);
      ++next;
    }
    int bytes = 0;
    if (allFit && at < whole.size()) {
      // The code page holds every character as one character of its own.
      bytes = Cp932CharLength(whole, at);
      at += bytes;
    } else {
      QStringEncoder one("Windows-31J");
      const QByteArray encoded = one.encode(QStringView(text).mid(i, next - i));
      bytes = one.hasError() || encoded.isEmpty() ? Cp932BytesOfMissing(code)
                                                  : static_cast<int>(encoded.size());
    }
    visit(next, bytes);
    i = next;
  }
}

// One byte for a half-width character, two for a full-width one.
inline int Cp932ByteCount(const QString& text) {
  int count = 0;
  ForEachCp932Character(text, [&count](qsizetype, int bytes) { count += bytes; });
  return count;
}

}  // namespace qx
