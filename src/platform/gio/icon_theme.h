#pragma once

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gio/icon_files.h"
#include "platform/gio/icon_folder_watch.h"
#include "platform/icons/icon_picture.h"
#include "platform/icons/icon_theme_cache.h"
#include "platform/icons/icon_theme_index.h"

namespace qx {

// Finds the file of a named icon the way the desktop's icon themes are laid
// out: the current theme, the themes it inherits, then hicolor, each looked
// through in its folders for the wanted size first, then its scalable
// folders, then the other sizes nearest first; then the pixmaps folders.
// The current theme is the one the desktop names; a bare window manager
// names none, and then the one of the GTK settings stands in, else an
// installed Adwaita. A theme's icon-theme.cache answers for the folders it
// covers while it is not older than the theme's folder; elsewhere only the
// wanted file names are looked for, never a whole folder listed. Caches,
// answers, theme indexes and settings are kept and looked at again when
// they change, at most every couple of seconds; the folders looked into
// report their changes through the kernel's watches, so that this costs
// next to nothing however long the bar sat idle.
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
    QHash<int, std::vector<int>> ranked;  // indexes into folders by wanted side, best first
  };
  // A theme folder's icon-theme.cache, mapped read-only.
  struct Cache {
    std::optional<FileIdentity> file;  // nothing when missing
    std::optional<FileIdentity> root;
    Clock::time_point checked;
    std::unique_ptr<QFile> mapped;
    std::optional<IconThemeCache> index;  // nothing when missing, stale or unreadable
    std::vector<int> folderOf;            // the cache's index of each theme folder, or -1
  };
  // A folder that no cache covers, and the names already looked for in it.
  struct Folder {
    std::optional<FileIdentity> identity;  // nothing when missing
    Clock::time_point checked;
    bool watched = false;        // the kernel reports its changes
    QString root;                // of its theme, which is checked with the theme
    QHash<QString, int> probed;  // name → index of its extension, -1 for none
  };

  void RefreshThemes();
  bool SourcesChanged(const QStringList& bases, const QStringList& pixmaps,
                      const QStringList& settings) const;
  void LoadThemes();
  QStringList ThemeCandidates();
  std::optional<Theme> LoadTheme(const QString& name);
  static const std::vector<int>& FoldersFor(Theme& theme, int side);
  void RecheckLookedAt();
  std::optional<QString> FindAnywhere(const QString& plain, int side);
  std::optional<QString> FindInTheme(Theme& theme, const QString& name, int side);
  const Cache& CacheOf(const Theme& theme, const QString& root);
  void FolderChanged(Folder& folder);
  Folder& FolderAt(const QString& folder, const QString& root);
  std::optional<QString> FindInFolder(const QString& folder, const QString& root,
                                      const QString& name);

  QString wantedTheme_;
  QStringList baseFolders_;
  QStringList pixmapFolders_;
  QStringList settingsFiles_;
  std::vector<Theme> themes_;
  // Settings and index.theme files that decided the themes, and what they were.
  std::vector<std::pair<QString, std::optional<FileIdentity>>> themeSources_;
  Clock::time_point themesChecked_;
  bool themesLoaded_ = false;
  std::map<QString, Cache> caches_;  // a map: FindInTheme holds on to several at once
  QHash<QString, Folder> probedFolders_;
  FolderWatch watch_;
  // Whole answers by name and side, while no cache or folder they came
  // from has changed.
  struct Answer {
    std::uint64_t generation = 0;
    std::optional<QString> file;
  };
  QHash<std::pair<QString, int>, Answer> answers_;
  std::uint64_t generation_ = 0;
  Clock::time_point rechecked_;
};

}  // namespace qx
