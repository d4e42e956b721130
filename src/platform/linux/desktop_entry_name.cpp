/*
 * Reads a bounded part of the file, parses it as a key file and returns the first non-blank name,
 * or an empty string when a step fails.
 */
#include "platform/linux/desktop_entry_name.h"

#include <QFile>

#include "platform/icons/key_file.h"

namespace qx {

QString DesktopEntryName(const QString& file) {
  if (!file.endsWith(QStringLiteral(".desktop"))) return {};
  QFile entry(file);
  if (!entry.open(QIODevice::ReadOnly)) return {};
  // The cap bounds memory use; the extra byte makes an oversized file come out longer than the
  // limit.
  const QByteArray text = entry.read(kMaxKeyFileBytes + 1);
  const std::optional<KeyFile> keys = ParseKeyFile(text);
  const KeyFileGroup* group = keys ? keys->Group(QStringLiteral("Desktop Entry")) : nullptr;
  if (group == nullptr) return {};
  for (const QString& key : {QStringLiteral("Name[ja]"), QStringLiteral("Name")}) {
    // A blank Name[ja] counts as absent, so Name is still tried.
    if (const auto value = group->Value(key); value && !value->trimmed().isEmpty()) {
      return UnescapeKeyFileString(value->trimmed());
    }
  }
  return {};
}

}  // namespace qx
