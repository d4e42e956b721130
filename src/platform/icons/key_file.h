#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace qx {

// Larger desktop entries and theme indexes are refused: the biggest real
// ones are a few hundred kilobytes.
inline constexpr qint64 kMaxKeyFileBytes = 1024 * 1024;

// One "[name]" group of a desktop-entry style file, its keys in file order.
struct KeyFileGroup {
  QString name;
  std::vector<std::pair<QString, QString>> entries;

  // The raw value of the first line with this key.
  std::optional<QString> Value(const QString& key) const;
};

// A file in the desktop-entry format (desktop entries, icon theme indexes):
// UTF-8 lines of "[group]" headers, "key=value" pairs and "#" comments.
struct KeyFile {
  std::vector<KeyFileGroup> groups;
  QHash<QString, qsizetype> groupIndex;  // the first group of each name

  const KeyFileGroup* Group(const QString& name) const;
};

// Lines that are none of the three kinds, and keys before the first group,
// are passed over. Nothing for a text over kMaxKeyFileBytes.
std::optional<KeyFile> ParseKeyFile(QByteArrayView text);

// A string value with its escapes \s, \n, \t, \r and \\ turned into the
// characters they stand for.
QString UnescapeKeyFileString(const QString& raw);

}  // namespace qx
