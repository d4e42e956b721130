#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/gio/icon_files.h"
#include "platform/icons/icon_picture.h"
#include "platform/icons/icon_theme_index.h"

namespace qx {

// Finds the file of a named icon the way the desktop's icon themes are laid
// out: the current theme, the themes it inherits, then hicolor, each looked
// through in its folders for the wanted size first, then its scalable
// folders, then the other sizes nearest first; then the pixmaps folders.
// The current theme is the one the desktop names; a bare window manager
// names none, and then the one of the GTK settings stands in, else an
// installed Adwaita. Folder listings, theme indexes and settings are kept
// and looked at again when they change, at most every couple of seconds.
class IconThemeLookup {
 public:
  // An empty theme name takes the desktop's current theme.
  explicit IconThemeLookup(QString themeName = QString());

  // The icon file of that name (without an extension, or with .png, .svg or
  // .xpm) for a side of that many pixels; nothing when no theme or pixmaps
  // folder has it or the name is not a plain name.
  std::optional<QString> FindIcon(const QString& name, int side = kSmallIconSide);

 private:
  using Clock = std::chrono::steady_clock;

  struct Theme {
    QString name;
    QStringList roots;                     // the theme's folder in each base folder
    std::vector<IconThemeFolder> folders;  // in the order of the index
    QStringList inherits;
    QHash<int, std::vector<IconThemeFolder>> ranked;  // by wanted side, best first
  };
  struct Listing {
    std::optional<FileIdentity> folder;  // of the folder itself; nothing when missing
    QSet<QString> names;
    Clock::time_point checked;
  };

  void RefreshThemes();
  bool SourcesChanged(const QStringList& bases, const QStringList& pixmaps,
                      const QStringList& settings) const;
  void LoadThemes();
  QStringList ThemeCandidates();
  std::optional<Theme> LoadTheme(const QString& name);
  static const std::vector<IconThemeFolder>& FoldersFor(Theme& theme, int side);
  const Listing& ListingOf(const QString& folder);
  std::optional<QString> FindInFolder(const QString& folder, const QString& name);

  QString wantedTheme_;
  QStringList baseFolders_;
  QStringList pixmapFolders_;
  QStringList settingsFiles_;
  std::vector<Theme> themes_;
  // Settings and index.theme files that decided the themes, and what they were.
  std::vector<std::pair<QString, std::optional<FileIdentity>>> themeSources_;
  Clock::time_point themesChecked_;
  bool themesLoaded_ = false;
  QHash<QString, Listing> listings_;
};

}  // namespace qx
