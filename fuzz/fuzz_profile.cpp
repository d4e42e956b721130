// Random file contents and a random run of store operations on them. Besides
// never crashing or hanging, every operation must keep its promise: a write
// reads back, a delete leaves nothing to read, a refusal leaves the file as
// it was.
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "profile/ini_store.h"

namespace {

using qx::IniResult;

constexpr int kMaxOperations = 48;

// Characters that matter to the parser and the codecs: brackets, "=", ";",
// quotes, blanks, line breaks, case pairs, double-byte characters (some with
// a second byte that looks like ASCII), and text outside code page 932.
const QString kAlphabet = QStringLiteral("AaBbKk[]=;\"' \t\r\nG p1表ソ～ｱーＡａé𠮷😀");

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

void RunOperation(Input& in, const QString& file) {
  const int op = in.Byte() % 5;
  const QString section = in.Text();
  const QString key = in.Text();
  const QByteArray before = FileBytes(file);
  IniResult result;
  switch (op) {
    case 0:
      qx::ReadIni(section, key, file);
      return;
    case 1: {
      const QString value = in.Text();
      result = qx::WriteIni(section, key, value, file);
      if (result.ok) Check(qx::ReadIni(section, key, file) == value);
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  // Whatever the file does not take is the run of operations.
  const std::size_t wanted = in.Byte() | (std::size_t{in.Byte()} << 8);
  const std::size_t fileLength = wanted % (size - std::min<std::size_t>(size, 2) + 1);
  const QByteArray bytes = in.Bytes(fileLength);
  const QString file = ScratchFile();
  {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
  }
  for (int i = 0; i < kMaxOperations && !in.Empty(); ++i) RunOperation(in, file);
  return 0;
}
