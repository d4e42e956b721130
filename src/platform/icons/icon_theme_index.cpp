/*
 * Builds the description of an icon theme from its index.theme, and takes the chosen theme's name
 * from GTK settings. ReadIconThemeIndex splits the lists of parents and folders, and each folder
 * path is in turn the name of the group that ReadFolder reads. Entries that are unusable are left
 * out one by one, without failing the theme.
 */
#include "platform/icons/icon_theme_index.h"

#include "platform/icons/key_file.h"

namespace qx {
namespace {

// Far more than any real theme lists; keeps lookups of a hostile one short.
constexpr int kMaxFolders = 2048;
constexpr int kMaxInherits = 16;

// A missing value gives an empty list, and blank items vanish: "a, ,b" gives "a" and "b".
QStringList SplitList(const std::optional<QString>& value) {
  QStringList items;
  if (!value) return items;
  for (const QString& item : value->split(u',', Qt::SkipEmptyParts)) {
    const QString trimmed = item.trimmed();
    if (!trimmed.isEmpty()) items << trimmed;
  }
  return items;
}

// Only a whole ".." part is refused, so "a..b/apps" passes and "apps/../x" does not.
bool StaysInside(const QString& path) {
  if (path.startsWith(u'/')) return false;
  for (const QString& part : path.split(u'/')) {
    if (part == u"..") return false;
  }
  return true;
}

// A malformed or overflowing number counts as missing, so the caller's default applies to it too.
std::optional<int> Number(const KeyFileGroup& group, const char* key) {
  const auto value = group.Value(QString::fromLatin1(key));
  if (!value) return std::nullopt;
  bool ok = false;
  const int number = value->toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

// A missing or unknown type is treated as Threshold.
IconThemeFolder::Type TypeOf(const KeyFileGroup& group) {
  const QString type = group.Value(QStringLiteral("Type")).value_or(QString());
  if (type == u"Fixed") return IconThemeFolder::Type::kFixed;
  if (type == u"Scalable") return IconThemeFolder::Type::kScalable;
  return IconThemeFolder::Type::kThreshold;
}

std::optional<IconThemeFolder> ReadFolder(const KeyFileGroup& group) {
  const auto size = Number(group, "Size");
  if (!size || *size <= 0) return std::nullopt;
  IconThemeFolder folder;
  folder.path = group.name;
  folder.type = TypeOf(group);
  folder.size = *size;
  // Without limits of its own, a Scalable folder matches just its nominal size.
  folder.minSize = Number(group, "MinSize").value_or(*size);
  folder.maxSize = Number(group, "MaxSize").value_or(*size);
  folder.threshold = Number(group, "Threshold").value_or(2);
  folder.scale = Number(group, "Scale").value_or(1);
  return folder;
}

}  // namespace

// With size 22 and threshold 2, a Threshold folder matches 20 to 24. The scale plays no part here,
// so a caller that cares about it must compare it separately.
bool IconThemeFolder::MatchesSize(int wanted) const {
  switch (type) {
    case Type::kFixed:
      return wanted == size;
    case Type::kScalable:
      return minSize <= wanted && wanted <= maxSize;
    case Type::kThreshold:
      return size - threshold <= wanted && wanted <= size + threshold;
  }
  return false;
}

std::optional<IconThemeIndex> ReadIconThemeIndex(QByteArrayView text) {
  const auto file = ParseKeyFile(text);
  if (!file) return std::nullopt;
  const KeyFileGroup* theme = file->Group(QStringLiteral("Icon Theme"));
  if (theme == nullptr) return std::nullopt;
  IconThemeIndex index;
  for (const QString& parent : SplitList(theme->Value(QStringLiteral("Inherits")))) {
    // The limit counts the parents accepted, not the names listed.
    if (index.inherits.size() >= kMaxInherits) break;
    if (!parent.contains(u'/') && parent != u"..") index.inherits << parent;
  }
  for (const QString& path : SplitList(theme->Value(QStringLiteral("Directories")))) {
    if (static_cast<int>(index.folders.size()) >= kMaxFolders) break;
    const KeyFileGroup* group = file->Group(path);
    // A listed folder needs a group of its own, since its size is stated there.
    if (group == nullptr || !StaysInside(path)) continue;
    if (auto folder = ReadFolder(*group)) index.folders.push_back(*folder);
  }
  return index;
}

std::optional<QString> ReadGtkIconThemeName(QByteArrayView text) {
  const auto file = ParseKeyFile(text);
  if (!file) return std::nullopt;
  const KeyFileGroup* settings = file->Group(QStringLiteral("Settings"));
  if (settings == nullptr) return std::nullopt;
  QString name = settings->Value(QStringLiteral("gtk-icon-theme-name")).value_or(QString());
  // The length check keeps a lone quote from counting as both the opening and the closing one,
  // which would give a negative length.
  if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"')) {
    name = name.sliced(1, name.size() - 2);
  }
  // Trimmed after the quotes are gone, because blanks may stand inside them.
  name = name.trimmed();
  if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") return std::nullopt;
  return name;
}

}  // namespace qx
