/*
 * Wires the fakes and the temporary folder into one platform, and reads and writes the byte-exact
 * files that tests compare.
 */
#include "support/test_platform.h"

#include <QFile>
#include <QStringEncoder>

namespace qx::test {

// Members initialise in declaration order: folder and screen must stay declared before desktop,
// which takes both.
TestPlatform::TestPlatform(IconSource* iconSource)
    : desktop(screen, folder.path()),
      platform{desktop, screen, dialogs, shell, iconSource ? *iconSource : fakeIcons, session} {}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

QByteArray Cp932(const QString& text) {
  QStringEncoder encoder("Windows-31J");
  return encoder.encode(text);
}

QByteArray IniLines(std::initializer_list<const char*> lines) {
  QByteArray bytes;
  // The last line gets its CR LF too: "[Gp1]" and "GpName=一" give 7 + 11 = 18 bytes.
  for (const char* line : lines) bytes += Cp932(QString::fromUtf8(line)) + "\r\n";
  return bytes;
}

}  // namespace qx::test
