#include "profile/ini_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace qx::ini {
namespace {

// Qt's ICU codec of Microsoft's code page 932 mapping.
constexpr const char* kCp932Name = "Windows-31J";

bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsCp932Trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

unsigned char ByteAt(QByteArrayView bytes, qsizetype pos) {
  return static_cast<unsigned char>(bytes[pos]);
}

qsizetype Cp932Length(QByteArrayView bytes, qsizetype pos) {
  if (IsCp932Lead(ByteAt(bytes, pos)) && pos + 1 < bytes.size() &&
      IsCp932Trail(ByteAt(bytes, pos + 1)))
    return 2;
  return 1;
}

qsizetype Utf8Length(QByteArrayView bytes, qsizetype pos) {
  const unsigned char c = ByteAt(bytes, pos);
  qsizetype length = 1;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
  }
  if (pos + length > bytes.size()) return 1;
  for (qsizetype i = 1; i < length; ++i) {
    if (!IsUtf8Continuation(ByteAt(bytes, pos + i))) return 1;
  }
  return length;
}

char AsciiLower(unsigned char c) {
  return static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
}

// One converter per thread, used again and again: opening one costs more
// than converting a name. Qt 6.4 keeps the error flag of an ICU converter
// and cannot reset it, so one that has met an error is replaced.
template <typename Converter>
Converter& ReusedConverter(std::optional<Converter>& slot, const char* name) {
  if (!slot || slot->hasError()) slot.emplace(name, QStringConverter::Flag::Stateless);
  return *slot;
}

QString DecodeWithIcu(QByteArrayView bytes, bool* valid) {
  thread_local std::optional<QStringDecoder> decoder;
  QStringDecoder& reused = ReusedConverter(decoder, kCp932Name);
  QString text = reused.decode(bytes);
  *valid = !reused.hasError();
  return text;
}

// A character of code page 932 that decodes on its own without error, and
// thus the same inside any run: its text and its folded UTF-8 bytes. Bytes
// that ICU does not decode cleanly (foldLength 0) go to ICU as a whole run,
// as before, so that their replacement characters stay what they were.
struct Cp932Char {
  char16_t text = 0;
  quint8 foldLength = 0;
  quint32 fold = 0;  // the folded bytes, the first in the low byte
};

Cp932Char MakeCp932Char(QByteArrayView bytes) {
  bool valid = false;
  const QString text = DecodeWithIcu(bytes, &valid);
  Cp932Char c;
  // Replacement and substitution characters look like text but are not.
  if (!valid || text.size() != 1) return c;
  const char16_t unit = text.at(0).unicode();
  if (unit == 0xFFFD || unit == 0x1A || unit == 0x1C || unit == 0x7F) return c;
  const QByteArray fold = MicrosoftForms(text).toCaseFolded().toUtf8();
  if (fold.isEmpty() || fold.size() > 3) return c;
  c.text = unit;
  c.foldLength = static_cast<quint8>(fold.size());
  for (qsizetype i = 0; i < fold.size(); ++i)
    c.fold |= static_cast<quint32>(static_cast<unsigned char>(fold[i])) << (8 * i);
  return c;
}

constexpr int kLeadCount = 60;

int LeadIndex(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

// The table of every character, each lead byte's row made when it is
// first met: a profile uses a few of them. Rows are checked with one
// atomic load, as every name of a file is folded through them.
class Cp932Chars {
 public:
  const Cp932Char& Single(unsigned char byte) {
    if (Q_UNLIKELY(!singlesMade_.load(std::memory_order_acquire))) MakeSingles();
    return singles_[static_cast<size_t>(byte - 0x80)];
  }

  const Cp932Char& Pair(unsigned char lead, unsigned char trail) {
    const auto row = static_cast<size_t>(LeadIndex(lead));
    if (Q_UNLIKELY(!rowsMade_[row].load(std::memory_order_acquire))) MakeRow(lead);
    return rows_[row][trail];
  }

 private:
  // Out of the way of the loops that fold names, which they would slow.
  Q_NEVER_INLINE void MakeSingles() {
    const std::lock_guard<std::mutex> lock(making_);
    if (singlesMade_.load(std::memory_order_relaxed)) return;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char c = static_cast<char>(b);
      singles_[static_cast<size_t>(b - 0x80)] = MakeCp932Char(QByteArrayView(&c, 1));
    }
    singlesMade_.store(true, std::memory_order_release);
  }

  Q_NEVER_INLINE void MakeRow(unsigned char lead) {
    const auto row = static_cast<size_t>(LeadIndex(lead));
    const std::lock_guard<std::mutex> lock(making_);
    if (rowsMade_[row].load(std::memory_order_relaxed)) return;
    for (int t = 0x40; t <= 0xFC; ++t) {
      if (!IsCp932Trail(static_cast<unsigned char>(t))) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(t)};
      rows_[row][static_cast<size_t>(t)] = MakeCp932Char(QByteArrayView(pair, 2));
    }
    rowsMade_[row].store(true, std::memory_order_release);
  }

  std::mutex making_;
  std::atomic<bool> singlesMade_{false};
  std::array<Cp932Char, 128> singles_;
  std::array<std::atomic<bool>, kLeadCount> rowsMade_{};
  std::array<std::array<Cp932Char, 256>, kLeadCount> rows_;
};

// Made at compile time, so that the many calls of a parse check no guard.
constinit Cp932Chars gCp932Chars;

inline const Cp932Char& Cp932CharAt(QByteArrayView bytes, qsizetype pos, qsizetype length) {
  const unsigned char first = ByteAt(bytes, pos);
  return length == 2 ? gCp932Chars.Pair(first, ByteAt(bytes, pos + 1)) : gCp932Chars.Single(first);
}

// The run's text from the table; false, with nothing appended, when a
// character of it does not decode cleanly on its own.
bool AppendCp932Run(QByteArrayView run, QString* text) {
  const qsizetype mark = text->size();
  qsizetype pos = 0;
  while (pos < run.size()) {
    const qsizetype length = Cp932Length(run, pos);
    const Cp932Char& c = Cp932CharAt(run, pos, length);
    if (c.foldLength == 0) {
      text->truncate(mark);
      return false;
    }
    text->append(QChar(c.text));
    pos += length;
  }
  return true;
}

// ASCII bytes are carried over directly (the ICU table swaps the control
// codes 0x1A, 0x1C and 0x7F, and ASCII is by far the most common content);
// the runs of double-byte and katakana characters come from the table.
QString DecodeCp932(QByteArrayView bytes, bool* valid) {
  QString text;
  text.reserve(bytes.size());
  bool ok = true;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const qsizetype runStart = pos;
    if (ByteAt(bytes, pos) < 0x80) {
      while (pos < bytes.size() && ByteAt(bytes, pos) < 0x80) ++pos;
      text.append(QLatin1StringView(bytes.data() + runStart, pos - runStart));
      continue;
    }
    while (pos < bytes.size() && ByteAt(bytes, pos) >= 0x80) pos += Cp932Length(bytes, pos);
    const QByteArrayView run = bytes.sliced(runStart, pos - runStart);
    if (AppendCp932Run(run, &text)) continue;
    bool runValid = false;
    text.append(DecodeWithIcu(run, &runValid));
    ok = ok && runValid;
  }
  if (valid != nullptr) *valid = ok;
  return text;
}

// The code point of the well-formed UTF-8 sequence at pos, the only kind
// that Qt's decoder gives unchanged; *length is 0 for anything else.
char32_t Utf8CodePoint(QByteArrayView bytes, qsizetype pos, qsizetype* length) {
  const unsigned char c = ByteAt(bytes, pos);
  *length = 0;
  qsizetype count = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    count = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    count = 3;
    cp = c & 0x0F;
    if (c == 0xE0) low = 0xA0;   // overlong
    if (c == 0xED) high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    count = 4;
    cp = c & 0x07;
    if (c == 0xF0) low = 0x90;   // overlong
    if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (pos + count > bytes.size()) return 0;
  for (qsizetype i = 1; i < count; ++i) {
    const unsigned char next = ByteAt(bytes, pos + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  *length = count;
  return cp;
}

// The UTF-8 bytes of the code point packed into a word, the first in the
// low byte; *count tells how many.
quint32 PackedUtf8(char32_t cp, int* count) {
  if (cp < 0x80) {
    *count = 1;
    return cp;
  }
  if (cp < 0x800) {
    *count = 2;
    return (0xC0 | (cp >> 6)) | (0x80 | (cp & 0x3F)) << 8;
  }
  if (cp < 0x10000) {
    *count = 3;
    return (0xE0 | (cp >> 12)) | (0x80 | ((cp >> 6) & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16;
  }
  *count = 4;
  return (0xF0 | (cp >> 18)) | (0x80 | ((cp >> 12) & 0x3F)) << 8 |
         (0x80 | ((cp >> 6) & 0x3F)) << 16 | (0x80 | (cp & 0x3F)) << 24;
}

bool HasLoneSurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      return true;
    }
  }
  return false;
}

std::optional<QByteArray> EncodeCp932(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size() * 2);
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype runStart = pos;
    if (text.at(pos).unicode() < 0x80) {
      while (pos < text.size() && text.at(pos).unicode() < 0x80) {
        bytes.append(static_cast<char>(text.at(pos).unicode()));
        ++pos;
      }
      continue;
    }
    while (pos < text.size() && text.at(pos).unicode() >= 0x80) ++pos;
    thread_local std::optional<QStringEncoder> encoder;
    QStringEncoder& reused = ReusedConverter(encoder, kCp932Name);
    bytes.append(reused.encode(MicrosoftForms(text.sliced(runStart, pos - runStart))));
    if (reused.hasError()) return std::nullopt;
  }
  return bytes;
}

QChar MicrosoftForm(QChar c) {
  switch (c.unicode()) {
    case 0x301C:
      return QChar(0xFF5E);
    case 0x2016:
      return QChar(0x2225);
    case 0x2212:
      return QChar(0xFF0D);
    case 0x00A2:
      return QChar(0xFFE0);
    case 0x00A3:
      return QChar(0xFFE1);
    case 0x00AC:
      return QChar(0xFFE2);
    default:
      return c;
  }
}

QStringConverter::Encoding Utf16Of(FileForm form) {
  return form == FileForm::kUtf16Be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
}

QByteArrayView Utf16BomOf(FileForm form) {
  return form == FileForm::kUtf16Be ? QByteArrayView("\xFE\xFF", 2) : QByteArrayView("\xFF\xFE", 2);
}

// Without the flag a decoder would drop a second mark, which is content.
constexpr auto kKeepMarks =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

}  // namespace

FileForm FormOf(QByteArrayView fileBytes) {
  if (fileBytes.startsWith(Utf16BomOf(FileForm::kUtf16Le))) return FileForm::kUtf16Le;
  if (fileBytes.startsWith(Utf16BomOf(FileForm::kUtf16Be))) return FileForm::kUtf16Be;
  return FileForm::kBytes;
}

QByteArray FromUtf16File(FileForm form, QByteArrayView fileBytes, bool* exact) {
  const QByteArrayView body = fileBytes.sliced(2);
  QStringDecoder decoder(Utf16Of(form), kKeepMarks);
  const QString text = decoder.decode(body);
  *exact = body.size() % 2 == 0 && !decoder.hasError() && !HasLoneSurrogate(text);
  return kUtf8Bom.toByteArray() + text.toUtf8();
}

QByteArray ToUtf16File(FileForm form, QByteArrayView utf8Bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, kKeepMarks);
  const QString text = decoder.decode(utf8Bytes.sliced(kUtf8Bom.size()));
  QStringEncoder encoder(Utf16Of(form), kKeepMarks);
  return Utf16BomOf(form).toByteArray() + QByteArray(encoder.encode(text));
}

QString MicrosoftForms(const QString& text) {
  // Most texts hold none of the six, and keep sharing their data.
  const auto first =
      std::find_if(text.begin(), text.end(), [](QChar c) { return MicrosoftForm(c) != c; });
  if (first == text.end()) return text;
  QString forms = text;
  for (QChar& c : forms) c = MicrosoftForm(c);
  return forms;
}

qsizetype CharLength(Encoding encoding, QByteArrayView bytes, qsizetype pos) {
  return encoding == Encoding::kCp932 ? Cp932Length(bytes, pos) : Utf8Length(bytes, pos);
}

qsizetype CutAtBoundary(Encoding encoding, QByteArrayView bytes, qsizetype limit) {
  if (bytes.size() <= limit) return bytes.size();
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const qsizetype next = pos + CharLength(encoding, bytes, pos);
    if (next > limit) break;
    pos = next;
  }
  return pos;
}

qsizetype FindAsciiChar(Encoding encoding, QByteArrayView bytes, char wanted) {
  if (encoding == Encoding::kUtf8) return bytes.indexOf(wanted);
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] == wanted) return pos;
    pos += Cp932Length(bytes, pos);
  }
  return -1;
}

bool IsAscii(QByteArrayView bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

QString Decode(Encoding encoding, QByteArrayView bytes, bool* valid) {
  if (IsAscii(bytes)) {
    if (valid != nullptr) *valid = true;
    return QString::fromLatin1(bytes.data(), bytes.size());
  }
  if (encoding == Encoding::kCp932) return DecodeCp932(bytes, valid);
  // A U+FEFF inside a line is content, not a mark to drop.
  thread_local std::optional<QStringDecoder> decoder;
  if (!decoder || decoder->hasError()) {
    decoder.emplace(QStringConverter::Utf8,
                    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  }
  QString text = decoder->decode(bytes);
  if (valid != nullptr) *valid = !decoder->hasError();
  return text;
}

namespace {

// Hands the folded bytes of each character to put(packed, count), at most
// four packed into a word with the first in the low byte; false at the
// first byte that starts no valid character.
template <Encoding encoding, typename Put>
bool FoldEach(QByteArrayView bytes, const Put& put) {
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const unsigned char c = ByteAt(bytes, pos);
    if (c < 0x80) {
      put(static_cast<unsigned char>(AsciiLower(c)), 1);
      ++pos;
      continue;
    }
    qsizetype length = 0;
    if constexpr (encoding == Encoding::kCp932) {
      length = Cp932Length(bytes, pos);
      const Cp932Char& folded = Cp932CharAt(bytes, pos, length);
      if (folded.foldLength == 0) return false;
      put(folded.fold, folded.foldLength);
    } else {
      const char32_t cp = Utf8CodePoint(bytes, pos, &length);
      if (length == 0) return false;
      const char32_t form =
          cp < 0x10000 ? MicrosoftForm(QChar(static_cast<char16_t>(cp))).unicode() : cp;
      int count = 0;
      const quint32 packed = PackedUtf8(QChar::toCaseFolded(form), &count);
      put(packed, count);
    }
    pos += length;
  }
  return true;
}

}  // namespace

bool AppendFolded(Encoding encoding, QByteArrayView bytes, std::string* out) {
  // No character folds to more than three bytes for each byte of its own.
  const size_t start = out->size();
  out->resize(start + 3 * static_cast<size_t>(bytes.size()));
  char* next = out->data() + start;
  const auto put = [&next](quint32 packed, int count) {
    for (int i = 0; i < count; ++i) *next++ = static_cast<char>(packed >> (8 * i));
  };
  const bool valid = encoding == Encoding::kCp932 ? FoldEach<Encoding::kCp932>(bytes, put)
                                                  : FoldEach<Encoding::kUtf8>(bytes, put);
  out->resize(static_cast<size_t>(next - out->data()));
  return valid;
}

bool HashFolded(Encoding encoding, QByteArrayView bytes, quint32* hash) {
  NameHasher hasher;
  const auto put = [&hasher](quint32 packed, int count) { hasher.AddBytes(packed, count); };
  const bool valid = encoding == Encoding::kCp932 ? FoldEach<Encoding::kCp932>(bytes, put)
                                                  : FoldEach<Encoding::kUtf8>(bytes, put);
  *hash = hasher.Finish();
  return valid;
}

std::optional<QByteArray> Encode(Encoding encoding, const QString& text) {
  if (HasLoneSurrogate(text)) return std::nullopt;
  if (encoding == Encoding::kCp932) return EncodeCp932(text);
  return text.toUtf8();
}

}  // namespace qx::ini
