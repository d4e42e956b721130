#include "platform/linux/windows_paths.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace qx {
namespace {

constexpr QChar kYen = QChar(0x00A5);
const QString kWindowsFolder = QStringLiteral("C:\\WINDOWS");

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/' || c == kYen; }

bool IsDriveLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool StartsWithDrive(const QString& value) {
  if (value.size() < 2 || !IsDriveLetter(value[0]) || value[1] != u':') return false;
  return value.size() == 2 || IsSeparator(value[2]);
}

bool StartsWithTwoBackslashes(const QString& value) {
  return value.size() >= 2 && (value[0] == u'\\' || value[0] == kYen) &&
         (value[1] == u'\\' || value[1] == kYen);
}

// A Windows path taken apart: its drive letter (lower case) or its network
// share, and its components with "." and ".." already applied.
struct WindowsParts {
  QChar drive;
  QString share;  // "\\server\share" of a network path
  QStringList components;
};

QString WithBackslashes(QString value) {
  for (QChar& c : value) {
    if (IsSeparator(c)) c = u'\\';
  }
  return value;
}

// "." stays where it is and ".." goes up, never above the root, as
// Windows does before it looks at the disk.
QStringList Components(const QString& rest) {
  QStringList components;
  for (const QString& part : rest.split(u'\\', Qt::SkipEmptyParts)) {
    if (part == u".") continue;
    if (part == u"..") {
      if (!components.isEmpty()) components.removeLast();
      continue;
    }
    components.append(part);
  }
  return components;
}

std::optional<WindowsParts> PartsOf(const QString& value) {
  QString path = WithBackslashes(value.trimmed());
  // The long-path forms name the same drive or share.
  if (path.startsWith(QStringLiteral("\\\\?\\UNC\\"), Qt::CaseInsensitive)) {
    path = u'\\' + path.mid(7);
  } else if (path.startsWith(QStringLiteral("\\\\?\\")) ||
             path.startsWith(QStringLiteral("\\\\.\\"))) {
    if (StartsWithDrive(path.mid(4))) path = path.mid(4);
  }
  if (StartsWithDrive(path)) return WindowsParts{path[0].toLower(), {}, Components(path.mid(2))};
  if (!path.startsWith(QStringLiteral("\\\\"))) return std::nullopt;
  const QStringList parts = path.mid(2).split(u'\\', Qt::SkipEmptyParts);
  const QString share = QStringLiteral("\\\\") + parts.mid(0, 2).join(u'\\');
  return WindowsParts{{}, share, Components(parts.mid(2).join(u'\\'))};
}

QString Shown(const QString& value) { return WithBackslashes(value.trimmed()); }

QString UnmappedDrive(QChar drive, const QString& value, const WinePrefix& prefix) {
  const QString letter = QString(drive.toUpper());
  return QStringLiteral(
             "ドライブ %1: はこのパソコンのフォルダに割り当てられていません: %2\n"
             "Wine のドライブとして割り当ててください (%3/dosdevices/%4: にそのフォルダへの"
             "リンクを作るか、winecfg の「ドライブ」タブで追加します)。")
      .arg(letter, Shown(value), prefix.folder, QString(drive));
}

QString NetworkPath(const QString& share, const QString& value, const WinePrefix& prefix) {
  return QStringLiteral(
             "ネットワークのパス %1 はこのパソコンのフォルダに割り当てられていません: %2\n"
             "共有をフォルダにマウントして Wine のドライブに割り当て (%3/dosdevices/ に"
             "ドライブ文字のリンクを作るか、winecfg の「ドライブ」タブ)、そのドライブの"
             "パスで登録してください。")
      .arg(share, Shown(value), prefix.folder);
}

void Note(QStringList* lookedInto, const QString& folder) {
  if (lookedInto != nullptr && !lookedInto->contains(folder)) lookedInto->append(folder);
}

// A prefix that does not exist yet is made in the nearest folder that does.
void NoteNearestFolder(QStringList* lookedInto, QString path) {
  if (lookedInto == nullptr) return;
  while (!path.isEmpty() && !QFileInfo(path).isDir()) {
    const qsizetype slash = path.lastIndexOf(u'/');
    path = slash > 0 ? path.left(slash)
                     : (slash == 0 && path != u'/' ? QStringLiteral("/") : QString());
  }
  if (!path.isEmpty()) Note(lookedInto, path);
}

// The folder a drive letter leads to, if the prefix maps it.
std::optional<QString> DriveRoot(QChar drive, const WinePrefix& prefix, QStringList* lookedInto) {
  if (prefix.folder.isEmpty()) return std::nullopt;
  NoteNearestFolder(lookedInto, prefix.folder + QStringLiteral("/dosdevices"));
  if (QFileInfo(prefix.folder).isDir()) Note(lookedInto, prefix.folder);
  const QFileInfo link(prefix.folder + QStringLiteral("/dosdevices/") + drive + u':');
  if (link.isDir()) return link.canonicalFilePath();
  // A prefix whose links were not made yet still has its system drive.
  const QFileInfo driveC(prefix.folder + QStringLiteral("/drive_c"));
  if (drive == u'c' && !link.exists() && !link.isSymLink() && driveC.isDir()) {
    return driveC.canonicalFilePath();
  }
  return std::nullopt;
}

// The entry of folder named like component without regard to case; the
// first by name when several are, so the same disk always gives the same.
std::optional<QString> EntryLike(const QString& folder, const QString& component) {
  const QStringList entries = QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(component, Qt::CaseInsensitive) == 0) return entry;
  }
  return std::nullopt;
}

// root followed by the components, each as spelt where it exists and else
// in the spelling found on the disk; from the first one found in no
// spelling on, the rest is kept as written.
QString Walk(const QString& root, const QStringList& components, QStringList* lookedInto) {
  QString path = root == u'/' ? QString() : root;
  bool onDisk = QFileInfo(root).isDir();
  if (onDisk) Note(lookedInto, root);
  for (const QString& component : components) {
    const QString spelt = path + u'/' + component;
    if (onDisk && lookedInto != nullptr && path != root && QFileInfo(path).isDir()) {
      Note(lookedInto, path);
    }
    if (onDisk && !QFileInfo::exists(spelt)) {
      if (const auto found = EntryLike(path.isEmpty() ? QStringLiteral("/") : path, component)) {
        path += u'/' + *found;
        continue;
      }
      onDisk = false;
    }
    path = spelt;
  }
  return path.isEmpty() ? QStringLiteral("/") : path;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The components below the Windows folder, if the path lies in one.
std::optional<QStringList> InWindowsFolder(const WindowsParts& parts, const WinePrefix& prefix) {
  if (parts.drive.isNull()) return std::nullopt;
  for (const QString& folder : prefix.windowsFolders) {
    const auto windows = PartsOf(folder);
    if (!windows || windows->drive != parts.drive || windows->components.isEmpty()) continue;
    const QStringList& head = windows->components;
    if (parts.components.size() < head.size()) continue;
    bool inside = true;
    for (qsizetype i = 0; i < head.size() && inside; ++i) {
      inside = SameName(parts.components[i], head[i]);
    }
    if (inside) return parts.components.mid(head.size());
  }
  return std::nullopt;
}

}  // namespace

WinePrefix UserWinePrefix(const QString& windowsStandIn, const QString& profileWindowsFolder) {
  WinePrefix prefix;
  prefix.folder = qEnvironmentVariable("WINEPREFIX");
  if (prefix.folder.isEmpty()) prefix.folder = QDir::homePath() + QStringLiteral("/.wine");
  prefix.folder = QDir::cleanPath(prefix.folder);
  prefix.windowsStandIn = windowsStandIn;
  prefix.windowsFolders.append(kWindowsFolder);
  if (IsWindowsPath(profileWindowsFolder)) prefix.windowsFolders.append(profileWindowsFolder);
  return prefix;
}

bool IsWindowsPath(const QString& value) {
  const QString trimmed = value.trimmed();
  return StartsWithDrive(trimmed) || StartsWithTwoBackslashes(trimmed);
}

ResolvedPath ResolveWindowsPath(const QString& value, const WinePrefix& prefix,
                                QStringList* lookedInto) {
  if (!IsWindowsPath(value)) return {value, {}, false};
  const auto parts = PartsOf(value);
  if (!parts) return {value, {}, false};
  if (parts->drive.isNull()) return {{}, NetworkPath(parts->share, value, prefix), true};

  const auto root = DriveRoot(parts->drive, prefix, lookedInto);
  const QString onDrive = root ? Walk(*root, parts->components, lookedInto) : QString();
  if (root && QFileInfo::exists(onDrive)) return {onDrive, {}, true};
  // The Windows folder that the prefix does not hold is the stand-in one.
  if (const auto below = InWindowsFolder(*parts, prefix);
      below && !prefix.windowsStandIn.isEmpty()) {
    const QString standIn = Walk(prefix.windowsStandIn, *below, lookedInto);
    if (!root || QFileInfo::exists(standIn)) return {standIn, {}, true};
  }
  if (root) return {onDrive, {}, true};
  return {{}, UnmappedDrive(parts->drive, value, prefix), true};
}

QString WindowsFileName(const QString& value) {
  const QString trimmed = value.trimmed();
  qsizetype last = -1;
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    if (IsSeparator(trimmed[i])) last = i;
  }
  return trimmed.mid(last + 1);
}

ResolvedPath ResolveWindowsPathIn(const QString& file, const QString& folder,
                                  const WinePrefix& prefix, QStringList* lookedInto) {
  const QString trimmed = file.trimmed();
  if (trimmed.isEmpty() || IsWindowsPath(trimmed) || trimmed.startsWith(u'/') ||
      !IsWindowsPath(folder)) {
    return ResolveWindowsPath(file, prefix, lookedInto);
  }
  const QString windowsFolder = WithBackslashes(folder.trimmed());
  // "\a.exe" is the root of the folder's drive.
  if (IsSeparator(trimmed[0]) && StartsWithDrive(windowsFolder)) {
    return ResolveWindowsPath(windowsFolder.left(2) + trimmed, prefix, lookedInto);
  }
  return ResolveWindowsPath(windowsFolder + u'\\' + trimmed, prefix, lookedInto);
}

}  // namespace qx
