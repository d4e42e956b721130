#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qx {

// One folder of an icon theme, as its index.theme describes it.
struct IconThemeFolder {
  enum class Type { kFixed, kScalable, kThreshold };

  QString path;  // relative to the theme's folder
  Type type = Type::kThreshold;
  int size = 0;
  int minSize = 0;
  int maxSize = 0;
  int threshold = 2;
  int scale = 1;

  // Whether icons of this folder are meant for that size without scaling.
  bool MatchesSize(int wanted) const;
};

struct IconThemeIndex {
  QStringList inherits;
  std::vector<IconThemeFolder> folders;  // in the order of "Directories"
};

// The "[Icon Theme]" group of an index.theme and the folder groups it
// names. Folders without a size, and names that would leave the theme's
// folder ("..", absolute paths), are passed over. Nothing when the text has
// no theme group or is over the size bound.
std::optional<IconThemeIndex> ReadIconThemeIndex(QByteArrayView text);

// The icon theme that a GTK settings.ini names: gtk-icon-theme-name of its
// "[Settings]" group, without the quotes it may stand in. Nothing when it
// names none, or a name that would leave the icon folders.
std::optional<QString> ReadGtkIconThemeName(QByteArrayView text);

}  // namespace qx
