// Desktop entries and icon theme indexes (the same key-file format): any
// bytes give an entry or nothing, and Exec lines of any shape give a program.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "platform/icons/desktop_entry.h"
#include "platform/icons/icon_theme_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (const auto entry = qx::ReadDesktopEntry(bytes)) {
    qx::DesktopEntryProgram(entry->exec);
  }
  qx::DesktopEntryProgram(QString::fromUtf8(bytes));
  if (const auto index = qx::ReadIconThemeIndex(bytes)) {
    for (const qx::IconThemeFolder& folder : index->folders) {
      if (folder.path.startsWith(u'/') || folder.size <= 0) std::abort();
      folder.MatchesSize(16);
    }
  }
  // GTK's settings.ini shares the format.
  qx::ReadGtkIconThemeName(bytes);
  return 0;
}
