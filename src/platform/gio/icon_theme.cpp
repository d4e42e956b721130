#include "platform/gio/icon_theme.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <algorithm>
#include <iterator>
#include <tuple>

#include "platform/gio/icon_xdg_dirs.h"
#include "platform/icons/icon_picture.h"
#include "platform/icons/key_file.h"

namespace qx {
namespace {

constexpr auto kRecheckInterval = std::chrono::seconds(2);
constexpr int kMaxThemes = 16;
constexpr int kMaxProbedPerFolder = 4096;
constexpr qint64 kMaxCacheBytes = qint64{256} << 20;
// The types an icon file may have, best first.
const char* const kExtensions[] = {".png", ".svg", ".xpm"};
const std::pair<std::uint16_t, const char*> kCachedExtensions[] = {
    {IconThemeCache::kPng, ".png"}, {IconThemeCache::kSvg, ".svg"}, {IconThemeCache::kXpm, ".xpm"}};

// A folder of a larger scale holds its icons at size × scale pixels, for
// screens of that many device pixels per pixel; a 32 × 32 side is such a
// screen's 16 × 16 at scale 2.
bool UsableFor(const IconThemeFolder& folder, int side) {
  return folder.scale == 1 || (folder.scale > 1 && folder.scale == side / kSmallIconSide);
}

// Of the folders usable for the side: those made for it first, then
// scalable ones, then the nearest sizes, larger before smaller since
// shrinking loses less than growing.
auto FolderRank(const IconThemeFolder& folder, int side) {
  const bool scalable = folder.type == IconThemeFolder::Type::kScalable;
  const bool exact =
      !scalable && side % folder.scale == 0 && folder.MatchesSize(side / folder.scale);
  const int group = exact ? 0 : scalable ? 1 : 2;
  const qint64 pixels = qint64{folder.size} * folder.scale;
  const qint64 distance = pixels >= side ? pixels - side : 2 * (side - pixels);
  return std::make_tuple(group, group == 2 ? distance : qint64{0});
}

QString PlainName(const QString& name) {
  for (const char* extension : kExtensions) {
    if (name.endsWith(QLatin1String(extension))) return name.chopped(4);
  }
  return name;
}

bool IsPlainName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..";
}

// Where GTK programs read their settings, the user's first; the theme a GTK
// settings tool chose is named there.
QStringList GtkSettingsFiles() {
  const QString file = QStringLiteral("/gtk-3.0/settings.ini");
  QStringList files{XdgConfigHome() + file};
  for (const QString& dir : XdgConfigDirs()) files << dir + file;
  files << QStringLiteral("/etc") + file;
  files.removeDuplicates();
  return files;
}

// Without a desktop that names a theme Qt reports hicolor, which is only the
// last fallback of every theme.
QString DesktopThemeName() {
  const QString name = QIcon::themeName();
  return name == u"hicolor" ? QString() : name;
}

}  // namespace

IconThemeLookup::IconThemeLookup(QString themeName) : wantedTheme_(std::move(themeName)) {}

std::optional<QString> IconThemeLookup::FindIcon(const QString& name, int side) {
  if (!IsPlainName(name)) return std::nullopt;
  RefreshThemes();
  const QString plain = PlainName(name);
  // A page asks for the same names again and again; a name found nowhere
  // would look through every folder of every theme each time.
  RecheckLookedAt();
  const auto kept = answers_.constFind({plain, side});
  if (kept != answers_.constEnd() && kept->generation == generation_) return kept->file;
  if (answers_.size() >= kMaxProbedPerFolder) answers_.clear();
  std::optional<QString> file = FindAnywhere(plain, side);
  answers_.insert({plain, side}, Answer{generation_, file});
  return file;
}

// Every cache and folder that answers came from, at most every couple of
// seconds: one that changed is read again at its next use, and every kept
// answer is found again.
void IconThemeLookup::RecheckLookedAt() {
  const Clock::time_point now = Clock::now();
  if (rechecked_ != Clock::time_point() && now - rechecked_ < kRecheckInterval) return;
  rechecked_ = now;
  for (auto& [root, cache] : caches_) {
    if (cache.checked == Clock::time_point()) continue;
    if (IdentityOfFile(root + QStringLiteral("/icon-theme.cache")) != cache.file ||
        IdentityOfPath(root) != cache.root) {
      cache.checked = Clock::time_point();
      ++generation_;
    }
  }
  bool all = false;
  for (const QString& path : watch_.TakeChanges(&all)) {
    if (const auto folder = probedFolders_.find(path); folder != probedFolders_.end()) {
      FolderChanged(*folder);
    }
  }
  for (auto folder = probedFolders_.begin(); folder != probedFolders_.end(); ++folder) {
    if (folder->checked == Clock::time_point()) continue;
    if (folder->watched) {
      if (all) FolderChanged(*folder);
      continue;
    }
    // Watched from its first recheck on, before it is looked at, so that no
    // change falls in between: a folder looked into once, as a page at
    // start-up does with dozens, costs no watch.
    folder->watched = watch_.Add(folder.key(), folder->root);
    if (IdentityOfPath(folder.key()) != folder->identity) FolderChanged(*folder);
  }
}

// Looked at again at its next use, with nothing of it kept: a change within
// one tick of the file times' clock can leave the folder's times as they were.
void IconThemeLookup::FolderChanged(Folder& folder) {
  folder.checked = Clock::time_point();
  folder.watched = false;
  folder.probed.clear();
  ++generation_;
}

std::optional<QString> IconThemeLookup::FindAnywhere(const QString& plain, int side) {
  for (Theme& theme : themes_) {
    if (auto found = FindInTheme(theme, plain, side)) return found;
  }
  for (const QString& folder : pixmapFolders_) {
    if (auto found = FindInFolder(folder, folder, plain)) return found;
  }
  return std::nullopt;
}

const std::vector<int>& IconThemeLookup::FoldersFor(Theme& theme, int side) {
  const auto kept = theme.ranked.constFind(side);
  if (kept != theme.ranked.constEnd()) return *kept;
  std::vector<int> folders;
  for (int i = 0; i < static_cast<int>(theme.folders.size()); ++i) {
    if (UsableFor(theme.folders[i], side)) folders.push_back(i);
  }
  std::stable_sort(folders.begin(), folders.end(), [&theme, side](int a, int b) {
    return FolderRank(theme.folders[a], side) < FolderRank(theme.folders[b], side);
  });
  return *theme.ranked.insert(side, std::move(folders));
}

// Folder by folder in the order of preference, each in every base folder
// of the theme; the cache of a base folder answers for the folders it covers.
std::optional<QString> IconThemeLookup::FindInTheme(Theme& theme, const QString& name, int side) {
  struct Answers {
    const Cache* cache = nullptr;
    std::vector<IconThemeCache::Image> images;
  };
  std::vector<Answers> answers(theme.roots.size());
  for (qsizetype i = 0; i < theme.roots.size(); ++i) CacheOf(theme, theme.roots[i]);
  const QByteArray key = name.toUtf8();
  for (qsizetype i = 0; i < theme.roots.size(); ++i) {
    const Cache& cache = caches_.find(theme.roots[i])->second;
    if (!cache.index) continue;
    answers[i].cache = &cache;
    answers[i].images = cache.index->ImagesOf(key);
  }
  // A theme has hundreds of folders: a path is made only for one looked into.
  const auto base = [&theme](qsizetype root, int folder) {
    return theme.roots[root] + u'/' + theme.folders[folder].path;
  };
  for (const int folder : FoldersFor(theme, side)) {
    for (qsizetype i = 0; i < theme.roots.size(); ++i) {
      if (!answers[i].cache) {
        if (auto found = FindInFolder(base(i, folder), theme.roots[i], name)) return found;
        continue;
      }
      // A fresh cache lists every folder that held an icon when it was
      // made; one it does not list had none, and is not looked into, as
      // GTK has it (hicolor alone has hundreds of empty folders).
      const int cached = answers[i].cache->folderOf[folder];
      if (cached < 0) continue;
      for (const IconThemeCache::Image& image : answers[i].images) {
        if (image.folder != cached) continue;
        for (const auto& [suffix, extension] : kCachedExtensions) {
          if (image.suffixes & suffix) {
            return base(i, folder) + u'/' + name + QLatin1String(extension);
          }
        }
      }
    }
  }
  return std::nullopt;
}

// A cache counts while it is not older than the theme's folder, to the
// second, as GTK has it: adding or removing an icon without updating the
// cache makes it stale.
const IconThemeLookup::Cache& IconThemeLookup::CacheOf(const Theme& theme, const QString& root) {
  const Clock::time_point now = Clock::now();
  Cache& cache = caches_[root];
  if (cache.checked != Clock::time_point() && now - cache.checked < kRecheckInterval) {
    return cache;
  }
  const bool first = cache.checked == Clock::time_point();
  cache.checked = now;
  const QString path = root + QStringLiteral("/icon-theme.cache");
  auto file = IdentityOfFile(path);
  auto folder = IdentityOfPath(root);
  if (!first && file == cache.file && folder == cache.root) return cache;
  // Answers found through the cache as it was are found again.
  if (!first) ++generation_;
  cache.file = file;
  cache.root = folder;
  cache.index.reset();
  cache.mapped.reset();
  cache.folderOf.clear();
  constexpr std::int64_t kNsPerSecond = 1000000000;
  if (!file || !folder || file->size > kMaxCacheBytes ||
      file->modifiedNs / kNsPerSecond < folder->modifiedNs / kNsPerSecond) {
    return cache;
  }
  cache.mapped = std::make_unique<QFile>(path);
  const uchar* bytes = nullptr;
  if (cache.mapped->open(QIODevice::ReadOnly)) bytes = cache.mapped->map(0, file->size);
  if (bytes == nullptr) {
    cache.mapped.reset();
    return cache;
  }
  cache.index = IconThemeCache::Read(
      QByteArrayView(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(file->size)));
  if (!cache.index) return cache;
  for (const IconThemeFolder& themeFolder : theme.folders) {
    cache.folderOf.push_back(cache.index->FolderIndex(themeFolder.path));
  }
  return cache;
}

// A theme's root is checked with the theme's sources; the folders below it
// on the way to this one are watched with it.
IconThemeLookup::Folder& IconThemeLookup::FolderAt(const QString& path, const QString& root) {
  const Clock::time_point now = Clock::now();
  Folder& folder = probedFolders_[path];
  if (folder.checked != Clock::time_point() &&
      (folder.watched || now - folder.checked < kRecheckInterval)) {
    return folder;
  }
  const bool first = folder.checked == Clock::time_point();
  folder.checked = now;
  // RecheckLookedAt watches it from its first recheck on.
  folder.root = root;
  const auto identity = IdentityOfPath(path);
  if (!first && identity == folder.identity) return folder;
  if (!first) ++generation_;
  folder.identity = identity;
  folder.probed.clear();
  return folder;
}

std::optional<QString> IconThemeLookup::FindInFolder(const QString& path, const QString& root,
                                                     const QString& name) {
  Folder& folder = FolderAt(path, root);
  if (!folder.identity) return std::nullopt;
  auto probed = folder.probed.constFind(name);
  if (probed == folder.probed.constEnd()) {
    if (folder.probed.size() >= kMaxProbedPerFolder) folder.probed.clear();
    int found = -1;
    for (int i = 0; i < static_cast<int>(std::size(kExtensions)); ++i) {
      if (IdentityOfFile(path + u'/' + name + QLatin1String(kExtensions[i]))) {
        found = i;
        break;
      }
    }
    probed = folder.probed.insert(name, found);
  }
  if (*probed < 0) return std::nullopt;
  return path + u'/' + name + QLatin1String(kExtensions[*probed]);
}

void IconThemeLookup::RefreshThemes() {
  const Clock::time_point now = Clock::now();
  if (themesLoaded_ && now - themesChecked_ < kRecheckInterval) return;
  themesChecked_ = now;
  QStringList bases;
  bases << QDir::homePath() + QStringLiteral("/.icons");
  QStringList pixmaps;
  for (const QString& dataDir : XdgDataSearchPath()) {
    bases << dataDir + QStringLiteral("/icons");
    pixmaps << dataDir + QStringLiteral("/pixmaps");
  }
  pixmaps << QStringLiteral("/usr/share/pixmaps");
  pixmaps.removeDuplicates();
  const QStringList settings = wantedTheme_.isEmpty() ? GtkSettingsFiles() : QStringList();
  if (!SourcesChanged(bases, pixmaps, settings)) return;
  themesLoaded_ = true;
  baseFolders_ = bases;
  pixmapFolders_ = pixmaps;
  settingsFiles_ = settings;
  LoadThemes();
}

bool IconThemeLookup::SourcesChanged(const QStringList& bases, const QStringList& pixmaps,
                                     const QStringList& settings) const {
  if (!themesLoaded_ || bases != baseFolders_ || pixmaps != pixmapFolders_ ||
      settings != settingsFiles_) {
    return true;
  }
  return std::any_of(themeSources_.begin(), themeSources_.end(), [](const auto& source) {
    return IdentityOfPath(source.first) != source.second;
  });
}

// The current theme, depth first through what it inherits, then hicolor.
void IconThemeLookup::LoadThemes() {
  themes_.clear();
  caches_.clear();
  answers_.clear();
  probedFolders_.clear();
  watch_.Clear();
  ++generation_;
  themeSources_.clear();
  QSet<QString> seen;
  QStringList pending;
  for (const QString& name : ThemeCandidates()) {
    if (seen.contains(name)) continue;
    seen.insert(name);
    if (auto theme = LoadTheme(name)) {
      pending = theme->inherits;
      themes_.push_back(std::move(*theme));
      break;
    }
  }
  pending << QStringLiteral("hicolor");
  while (!pending.isEmpty() && static_cast<int>(themes_.size()) < kMaxThemes) {
    const QString name = pending.takeFirst();
    if (seen.contains(name)) continue;
    seen.insert(name);
    if (auto theme = LoadTheme(name)) {
      pending = theme->inherits + pending;
      themes_.push_back(std::move(*theme));
    }
  }
}

// The themes that may be the current one, best first; the first installed
// one is taken.
QStringList IconThemeLookup::ThemeCandidates() {
  if (!wantedTheme_.isEmpty()) return {wantedTheme_};
  QStringList names;
  if (const QString desktop = DesktopThemeName(); !desktop.isEmpty()) names << desktop;
  for (const QString& file : settingsFiles_) {
    themeSources_.emplace_back(file, IdentityOfPath(file));
    const auto text = ReadRegularFile(file, kMaxKeyFileBytes);
    if (!text) continue;
    if (auto name = ReadGtkIconThemeName(text->bytes)) names << *name;
  }
  names << QStringLiteral("Adwaita");
  return names;
}

std::optional<IconThemeLookup::Theme> IconThemeLookup::LoadTheme(const QString& name) {
  Theme theme;
  theme.name = name;
  std::optional<IconThemeIndex> index;
  for (const QString& base : baseFolders_) {
    const QString root = base + u'/' + name;
    const QString indexPath = root + QStringLiteral("/index.theme");
    themeSources_.emplace_back(root, IdentityOfPath(root));
    themeSources_.emplace_back(indexPath, IdentityOfPath(indexPath));
    if (!themeSources_[themeSources_.size() - 2].second) continue;
    theme.roots << root;
    if (index) continue;
    if (const auto file = ReadRegularFile(indexPath, kMaxKeyFileBytes)) {
      index = ReadIconThemeIndex(file->bytes);
    }
  }
  if (!index) return std::nullopt;
  theme.inherits = index->inherits;
  theme.folders = std::move(index->folders);
  return theme;
}

}  // namespace qx
