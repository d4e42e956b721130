#include "profile/ini_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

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

// The ICU table swaps the control codes 0x1A, 0x1C and 0x7F, and ASCII is
// by far the most common content; so ASCII bytes are carried over directly
// and only the runs of double-byte and katakana characters go through ICU.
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
    // A fresh converter each time: Qt 6.4 cannot reset an ICU converter
    // that has met an error.
    QStringDecoder decoder(kCp932Name, QStringConverter::Flag::Stateless);
    text.append(decoder.decode(bytes.sliced(runStart, pos - runStart)));
    ok = ok && !decoder.hasError();
  }
  if (valid != nullptr) *valid = ok;
  return text;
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
    QStringEncoder encoder(kCp932Name, QStringConverter::Flag::Stateless);
    bytes.append(encoder.encode(MicrosoftForms(text.sliced(runStart, pos - runStart))));
    if (encoder.hasError()) return std::nullopt;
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
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (valid != nullptr) *valid = !decoder.hasError();
  return text;
}

std::optional<QByteArray> Encode(Encoding encoding, const QString& text) {
  if (HasLoneSurrogate(text)) return std::nullopt;
  if (encoding == Encoding::kCp932) return EncodeCp932(text);
  return text.toUtf8();
}

}  // namespace qx::ini
