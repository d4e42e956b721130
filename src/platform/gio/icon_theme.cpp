#include "platform/gio/icon_theme.h"

#include <QDir>
#include <QIcon>
#include <algorithm>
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

// Folders for 16 × 16 first, then scalable ones, then the nearest sizes,
// larger before smaller since shrinking loses less than growing.
auto FolderRank(const IconThemeFolder& folder) {
  const bool scalable = folder.type == IconThemeFolder::Type::kScalable;
  const bool exact = !scalable && folder.MatchesSize(kSmallIconSide);
  const int group = exact ? 0 : scalable ? 1 : 2;
  const int distance = folder.size >= kSmallIconSide ? folder.size - kSmallIconSide
                                                     : 2 * (kSmallIconSide - folder.size);
  return std::make_tuple(group, group == 2 ? distance : 0);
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

QString CurrentThemeName() {
  const QString name = QIcon::themeName();
  return name.isEmpty() ? QStringLiteral("hicolor") : name;
}

}  // namespace

IconThemeLookup::IconThemeLookup(QString themeName) : wantedTheme_(std::move(themeName)) {}

std::optional<QString> IconThemeLookup::FindIcon(const QString& name) {
  if (!IsPlainName(name)) return std::nullopt;
  RefreshThemes();
  const QString plain = PlainName(name);
  for (const Theme& theme : themes_) {
    for (const IconThemeFolder& folder : theme.folders) {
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
  bool changed = !themesLoaded_ || bases != baseFolders_ || pixmaps != pixmapFolders_;
  for (const auto& [path, identity] : themeSources_) {
    if (changed) break;
    changed = IdentityOfPath(path) != identity;
  }
  if (!changed) return;
  themesLoaded_ = true;
  baseFolders_ = bases;
  pixmapFolders_ = pixmaps;
  themes_.clear();
  themeSources_.clear();
  // The current theme, depth first through what it inherits, then hicolor.
  QStringList pending{wantedTheme_.isEmpty() ? CurrentThemeName() : wantedTheme_};
  QSet<QString> seen;
  while (!pending.isEmpty() && static_cast<int>(themes_.size()) < kMaxThemes) {
    const QString name = pending.takeFirst();
    if (seen.contains(name)) continue;
    seen.insert(name);
    if (auto theme = LoadTheme(name)) {
      pending = theme->inherits + pending;
      themes_.push_back(std::move(*theme));
    }
    if (pending.isEmpty() && !seen.contains(QStringLiteral("hicolor"))) {
      pending << QStringLiteral("hicolor");
    }
  }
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
  for (const IconThemeFolder& folder : index->folders) {
    if (folder.scale == 1) theme.folders.push_back(folder);
  }
  std::stable_sort(theme.folders.begin(), theme.folders.end(),
                   [](const IconThemeFolder& a, const IconThemeFolder& b) {
                     return FolderRank(a) < FolderRank(b);
                   });
  return theme;
}

}  // namespace qx
