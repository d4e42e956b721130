#pragma once

// The two encodings a profile file can be in, and the conversions between
// them and the program's texts.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <string>

namespace qx::ini {

// Code page 932 unless the file starts with a UTF-8 byte-order mark: a file
// turns to UTF-8 only when a text has to be stored that code page 932 cannot
// hold.
enum class Encoding { kCp932, kUtf8 };

inline constexpr QByteArrayView kUtf8Bom{"\xEF\xBB\xBF", 3};

// How the file lies on disk. A file that a Windows editor saved as
// "Unicode" is UTF-16 with its byte-order mark; the store reads it as the
// UTF-8 text of the same lines and writes it back as UTF-16, so that every
// line it does not touch keeps its bytes.
enum class FileForm { kBytes, kUtf16Le, kUtf16Be };

FileForm FormOf(QByteArrayView fileBytes);

// The lines of a UTF-16 file as UTF-8 with its mark. *exact is false when
// the file holds what is not UTF-16 (an odd last byte, a lone surrogate):
// it reads with replacement characters, and writing it back would lose them.
QByteArray FromUtf16File(FileForm form, QByteArrayView fileBytes, bool* exact);

// The UTF-8 text (with its mark) back in the file's form.
QByteArray ToUtf16File(FileForm form, QByteArrayView utf8Bytes);

// The text with the JIS forms of six characters that Linux input methods
// give (〜 U+301C, ‖ U+2016, − U+2212, ¢ U+00A2, £ U+00A3, ¬ U+00AC) in
// the forms of code page 932's table (～ ∥ － ￠ ￡ ￢), so that typing
// them keeps a file in code page 932, and a name typed either way is one.
QString MicrosoftForms(const QString& text);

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

// The hash by which folded names are indexed: the bytes in their order,
// eight to a little-endian word, the last word filled with zeros, then the
// count. Whole words, or a few bytes at a time for a name folded on the way.
class NameHasher {
 public:
  void AddWord(quint64 word) {
    Mix(word);
    length_ += 8;
  }
  // Fewer than eight bytes that end the name.
  void AddTail(quint64 word, int bytes) {
    pending_ = word;
    count_ = bytes;
    length_ += static_cast<quint64>(bytes);
  }
  // One to four bytes, the first in the low byte.
  void AddBytes(quint32 packed, int bytes) {
    pending_ |= static_cast<quint64>(packed) << (8 * count_);
    length_ += static_cast<quint64>(bytes);
    count_ += bytes;
    if (count_ < 8) return;
    Mix(pending_);
    count_ -= 8;
    // The bytes that did not fit start the next word.
    pending_ = count_ == 0 ? 0 : static_cast<quint64>(packed) >> (8 * (bytes - count_));
  }
  // Never 0, which marks a line without a key.
  quint32 Finish() {
    if (count_ > 0) Mix(pending_);
    quint64 hash = hash_ ^ length_;
    hash ^= hash >> 29;
    hash *= 0xC4CEB9FE1A85EC53u;
    hash ^= hash >> 32;
    const auto result = static_cast<quint32>(hash);
    return result == 0 ? 1 : result;
  }

 private:
  void Mix(quint64 word) {
    hash_ = (hash_ ^ word) * 0xFF51AFD7ED558CCDu;
    hash_ ^= hash_ >> 32;
  }
  quint64 hash_ = 0x9E3779B97F4A7C15u;
  quint64 pending_ = 0;
  int count_ = 0;
  quint64 length_ = 0;
};

// The hash of the folded form (see AppendFolded) of the bytes, without
// making that form; false when the bytes hold what is not valid.
bool HashFolded(Encoding encoding, QByteArrayView bytes, quint32* hash);

// The form in which two names of a file compare equal (MicrosoftForms,
// then case folded, as UTF-8) appended to *out, straight from the bytes.
// False when the bytes hold what is not valid in the encoding; *out then
// holds a part of it, and the caller folds the decoded text instead.
bool AppendFolded(Encoding encoding, QByteArrayView bytes, std::string* out);

// The bytes of the text, or nothing when the encoding cannot hold it (a
// character outside code page 932, or a lone surrogate). Code page 932
// takes the JIS forms of MicrosoftForms as their table forms.
std::optional<QByteArray> Encode(Encoding encoding, const QString& text);

}  // namespace qx::ini
