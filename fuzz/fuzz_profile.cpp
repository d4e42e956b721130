// Random file contents and a random run of store operations on them. Besides
// never crashing or hanging, every operation must keep its promise: a write
// reads back, a delete leaves nothing to read, a refusal leaves the file as
// it was; and every read gives what reading the file line by line by the
// rules gives, whatever the store's indexes made of it.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "profile/ini_codec.h"
#include "profile/ini_document.h"
#include "profile/ini_limits.h"
#include "profile/ini_store.h"

namespace {

using qx::IniResult;

constexpr int kMaxOperations = 48;

// A file made longer by repeating it stays this small, so that runs stay fast.
constexpr qsizetype kMaxGrownBytes = 64 * 1024;

// Characters that matter to the parser and the codecs: brackets, "=", ";",
// quotes, blanks, line breaks, case pairs, double-byte characters (some with
// a second byte that looks like ASCII), the JIS forms that code page 932
// stores as its own, and text outside code page 932.
const QString kAlphabet = QStringLiteral("AaBbKk[]=;\"' \t\r\nG p1表ソ～〜−ｱーＡａé𠮷😀");

// How the fuzzed bytes become the file: as they are; as UTF-16 text with
// its mark in either byte order; or as UTF-16 that may not be valid.
enum class Form { kBytes, kUtf16Le, kUtf16Be, kRawUtf16 };

QByteArray Utf16File(const QString& text, bool little) {
  QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
  for (const QChar c : text) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    bytes += little ? low : high;
    bytes += little ? high : low;
  }
  return bytes;
}

QByteArray FileOf(Form form, const QByteArray& bytes) {
  switch (form) {
    case Form::kBytes:
      return bytes;
    case Form::kUtf16Le:
      return Utf16File(QString::fromUtf8(bytes), true);
    case Form::kUtf16Be:
      return Utf16File(QString::fromUtf8(bytes), false);
    case Form::kRawUtf16:
      return "\xFF\xFE" + bytes;
  }
  return bytes;
}

// Reading back what was written: code page 932 stores the JIS forms as
// its own, which read back in that form.
bool ReadsBackAs(const QString& read, const QString& written) {
  return read == written || read == qx::ini::MicrosoftForms(written);
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  QByteArray Bytes(std::size_t count) {
    const std::size_t n = std::min(count, size_ - std::min(pos_, size_));
    QByteArray bytes(reinterpret_cast<const char*>(data_ + pos_), static_cast<qsizetype>(n));
    pos_ += n;
    return bytes;
  }
  // A short name or value made of the alphabet (whole code points, so that
  // no surrogate is split).
  QString Text() {
    const int length = Byte() % 12;
    QString text;
    for (int i = 0; i < length; ++i) {
      const uint index = Byte() % kAlphabet.size();
      const QChar c = kAlphabet.at(index);
      if (c.isHighSurrogate() && index + 1 < static_cast<uint>(kAlphabet.size())) {
        text += c;
        text += kAlphabet.at(index + 1);
      } else if (!c.isLowSurrogate()) {
        text += c;
      }
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

QString ScratchFile() {
  // tmpfs when there is one: every write flushes to disk.
  const QString base =
      QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  static const QTemporaryDir folder(base + QStringLiteral("/qx_fuzz_profile_XXXXXX"));
  if (!folder.isValid()) std::abort();
  return folder.filePath(QStringLiteral("Gp.INI"));
}

QByteArray FileBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Check(bool promiseKept) {
  if (!promiseKept) std::abort();
}

// A value as a read gives it: blanks trimmed, matching quotes removed, cut
// at 4095 bytes and at a NUL.
QString ValueOf(qx::ini::Encoding encoding, QByteArrayView raw) {
  QByteArrayView value = qx::ini::TrimBlanks(raw);
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\'')) {
    value = value.sliced(1, value.size() - 2);
  }
  value = value.first(qx::ini::CutAtBoundary(encoding, value, qx::ini::kMaxValueBytes));
  const qsizetype nul = value.indexOf('\0');
  if (nul >= 0) value = value.first(nul);
  return qx::ini::Decode(encoding, value);
}

// The value by the rules, from the file's lines one after the other: the
// first section of the name, the first key of the name in it.
QString ReadLineByLine(const QByteArray& fileBytes, const QString& section, const QString& key) {
  using namespace qx::ini;
  bool exact = true;
  const FileForm form = FormOf(fileBytes);
  const QByteArray bytes =
      form == FileForm::kBytes ? fileBytes : FromUtf16File(form, fileBytes, &exact);
  const Encoding encoding = bytes.startsWith(kUtf8Bom) ? Encoding::kUtf8 : Encoding::kCp932;
  const QByteArray wantedSection = FoldName(section);
  const QByteArray wantedKey = FoldName(key);
  if (wantedSection.isEmpty() || wantedKey.isEmpty()) return {};
  const auto folded = [&](QByteArrayView name) { return FoldName(Decode(encoding, name)); };
  bool inSection = false;
  qsizetype pos = encoding == Encoding::kUtf8 ? kUtf8Bom.size() : 0;
  while (pos < bytes.size()) {
    const qsizetype lf = bytes.indexOf('\n', pos);
    qsizetype end = lf < 0 ? bytes.size() : lf;
    if (lf >= 0 && end > pos && bytes[end - 1] == '\r') --end;
    const QByteArrayView line = QByteArrayView(bytes).sliced(pos, end - pos);
    pos = lf < 0 ? bytes.size() : lf + 1;
    if (!line.isEmpty() && line[0] == '[') {
      if (inSection) return {};
      const QByteArrayView inner = line.sliced(1);
      const qsizetype close = FindAsciiChar(encoding, inner, ']');
      const QByteArrayView name = close < 0 ? QByteArrayView() : TrimBlanks(inner.first(close));
      inSection = !name.isEmpty() && folded(name) == wantedSection;
      continue;
    }
    const QByteArrayView trimmed = TrimBlanks(line);
    if (!inSection || trimmed.isEmpty() || trimmed[0] == ';') continue;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || folded(TrimBlanks(line.first(equals))) != wantedKey) continue;
    return ValueOf(encoding, line.sliced(equals + 1));
  }
  return {};
}

// The file repeated, as another program might have made it: long sections,
// which the store finds keys in through an index, full of repeated keys.
void Grow(Input& in, const QString& file) {
  const QByteArray bytes = FileBytes(file);
  const int times = 1 + in.Byte() % 64;
  if (bytes.isEmpty() || bytes.size() * times > kMaxGrownBytes) return;
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  f.write(bytes.repeated(times));
}

void RunOperation(Input& in, const QString& file) {
  const int op = in.Byte() % 6;
  if (op == 5) {
    Grow(in, file);
    return;
  }
  const QString section = in.Text();
  const QString key = in.Text();
  const QByteArray before = FileBytes(file);
  IniResult result;
  switch (op) {
    case 0:
      Check(qx::ReadIni(section, key, file) == ReadLineByLine(before, section, key));
      return;
    case 1: {
      const QString value = in.Text();
      result = qx::WriteIni(section, key, value, file);
      if (result.ok) Check(ReadsBackAs(qx::ReadIni(section, key, file), value));
      break;
    }
    case 2:
      result = qx::DeleteIniKey(section, key, file);
      if (result.ok) Check(qx::ReadIni(section, key, file).isEmpty());
      break;
    case 3:
      result = qx::DeleteIniSection(section, file);
      if (result.ok) Check(qx::ReadIni(section, key, file).isEmpty());
      break;
    default:
      result = qx::FlushIni(file);
      break;
  }
  if (!result.ok) Check(FileBytes(file) == before && !result.reason.isEmpty());
  // A UTF-16 file stays UTF-16.
  const QByteArray after = FileBytes(file);
  const qx::ini::FileForm form = qx::ini::FormOf(before);
  if (form != qx::ini::FileForm::kBytes && after != before) {
    Check(qx::ini::FormOf(after) == form && after.size() % 2 == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  // Whatever the file does not take is the run of operations; the top two
  // bits of the length choose the file's form.
  const std::size_t wanted = in.Byte() | (std::size_t{in.Byte()} << 8);
  const auto form = static_cast<Form>(wanted >> 14);
  const std::size_t fileLength = (wanted & 0x3FFF) % (size - std::min<std::size_t>(size, 2) + 1);
  const QByteArray bytes = FileOf(form, in.Bytes(fileLength));
  const QString file = ScratchFile();
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
  }
  for (int i = 0; i < kMaxOperations && !in.Empty(); ++i) RunOperation(in, file);
  return 0;
}
