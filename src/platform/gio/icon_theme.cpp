#include "platform/gio/icon_theme.h"

#include <QDir>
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
constexpr int kMaxNamesPerFolder = 100000;
const char* const kExtensions[] = {".png", ".svg", ".xpm"};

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
  for (Theme& theme : themes_) {
    for (const IconThemeFolder& folder : FoldersFor(theme, side)) {
      for (const QString& root : theme.roots) {
        if (auto found = FindInFolder(root + u'/' + folder.path, plain)) return found;
      }
    }
  }
  for (const QString& folder : pixmapFolders_) {
    if (auto found = FindInFolder(folder, plain)) return found;
    if (plain != name && ListingOf(folder).names.contains(name)) return folder + u'/' + name;
  }
  return std::nullopt;
}

const std::vector<IconThemeFolder>& IconThemeLookup::FoldersFor(Theme& theme, int side) {
  const auto kept = theme.ranked.constFind(side);
  if (kept != theme.ranked.constEnd()) return *kept;
  std::vector<IconThemeFolder> folders;
  std::copy_if(theme.folders.begin(), theme.folders.end(), std::back_inserter(folders),
               [side](const IconThemeFolder& folder) { return UsableFor(folder, side); });
  std::stable_sort(folders.begin(), folders.end(),
                   [side](const IconThemeFolder& a, const IconThemeFolder& b) {
                     return FolderRank(a, side) < FolderRank(b, side);
                   });
  return *theme.ranked.insert(side, std::move(folders));
}

std::optional<QString> IconThemeLookup::FindInFolder(const QString& folder, const QString& name) {
  const Listing& listing = ListingOf(folder);
  if (!listing.folder) return std::nullopt;
  for (const char* extension : kExtensions) {
    const QString file = name + QLatin1String(extension);
    if (listing.names.contains(file)) return folder + u'/' + file;
  }
  return std::nullopt;
}

const IconThemeLookup::Listing& IconThemeLookup::ListingOf(const QString& folder) {
  const Clock::time_point now = Clock::now();
  Listing& listing = listings_[folder];
  if (listing.checked != Clock::time_point() && now - listing.checked < kRecheckInterval) {
    return listing;
  }
  const bool first = listing.checked == Clock::time_point();
  listing.checked = now;
  const auto identity = IdentityOfPath(folder);
  if (!first && identity == listing.folder) return listing;
  listing.folder = identity;
  listing.names.clear();
  if (!identity) return listing;
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
  for (qsizetype i = 0; i < std::min<qsizetype>(names.size(), kMaxNamesPerFolder); ++i) {
    listing.names.insert(names[i]);
  }
  return listing;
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
