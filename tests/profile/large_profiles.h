#pragma once

// Profiles at the size limits, shared by the tests and the benchmarks.

#include <QByteArray>

#include "profile/schema.h"

namespace qx::testing {

// Lines "ｱ=" (half-width katakana, one byte in code page 932) in Gp1 of
// the large foreign profile: just under the store's line limit.
inline constexpr int kKatakanaLines = 1'048'000;

// A Gp.INI of about 4 MiB whose group 1 holds a million lines of one
// non-ASCII key between its group keys and its first app; group 2 follows.
inline QByteArray KatakanaGpIni() {
  QByteArray bytes = "[Settei]\r\nUpDown=T\r\nHyoji=F\r\n[Gp1]\r\nGpName=Big\r\nIconNo=3\r\n";
  bytes.reserve(bytes.size() + kKatakanaLines * 4 + 512);
  for (int i = 0; i < kKatakanaLines; ++i) bytes += "\xB1=\r\n";
  for (int k = 1; k <= 5; ++k) {
    const QByteArray n = QByteArray::number(k);
    bytes += "AppName" + n + "=App " + n + "\r\nExeName" + n + "=/usr/bin/app" + n + "\r\nWorkDir" +
             n + "=/tmp/w" + n + "\r\n";
  }
  bytes += "[Gp2]\r\nGpName=After\r\n";
  return bytes;
}

// A full Gp.INI: 2970 named groups with ten apps each.
inline QByteArray FullGpIni() {
  QByteArray bytes = "[Settei]\r\nUpDown=T\r\nHyoji=F\r\n";
  for (int g = 1; g <= qx::kGroupCount; ++g) {
    const QByteArray n = QByteArray::number(g);
    bytes += "[Gp" + n + "]\r\nGpName=Group " + n + "\r\nIconName=C:\\Program Files\\Tools\\tool" +
             n + ".exe\r\nIconNo=" + QByteArray::number(g % 7) + "\r\n";
    for (int k = 1; k <= 10; ++k) {
      const QByteArray a = QByteArray::number(k);
      bytes += "AppName" + a + "=Application " + a + "\r\nExeName" + a + "=C:\\Program Files\\App" +
               a + "\\app" + a + ".exe\r\nWorkDir" + a + "=C:\\Program Files\\App" + a + "\r\n";
    }
  }
  return bytes;
}

}  // namespace qx::testing
