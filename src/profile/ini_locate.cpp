// Finding a profile file: its name without regard to case, links followed.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

#include "profile/ini_errors.h"
#include "profile/ini_file.h"

namespace qx::ini {
namespace {

// As many links as the kernel follows in one path lookup.
constexpr int kMaxLinkHops = 40;

void SplitPath(const QByteArray& path, QByteArray* folder, QByteArray* name) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) {
    *folder = ".";
    *name = path;
  } else {
    *folder = slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
  }
}

QByteArray JoinPath(const QByteArray& folder, const QByteArray& name) {
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The name in the folder that equals the wanted one without regard to case;
// the first in byte order when there are several.
QByteArray FindFoldedName(const QByteArray& folder, const QByteArray& name) {
  DIR* dir = opendir(folder.constData());
  if (dir == nullptr) return {};
  const QString wanted = QFile::decodeName(name);
  QByteArray best;
  while (const dirent* entry = readdir(dir)) {
    const QByteArray candidate(entry->d_name);
    if (candidate == "." || candidate == "..") continue;
    if (QFile::decodeName(candidate).compare(wanted, Qt::CaseInsensitive) != 0) continue;
    if (best.isEmpty() || candidate < best) best = candidate;
  }
  closedir(dir);
  return best;
}

bool ReadLink(const QByteArray& path, qsizetype sizeHint, QByteArray* target) {
  QByteArray buffer(std::max<qsizetype>(sizeHint, 255) + 1, '\0');
  for (;;) {
    const ssize_t length = readlink(path.constData(), buffer.data(), buffer.size());
    if (length < 0) return false;
    if (length < buffer.size()) {
      *target = buffer.left(length);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

bool LocateProfile(const QString& file, ProfilePath* where, QString* reason) {
  QByteArray path = QFile::encodeName(file);
  if (path.isEmpty() || path.endsWith('/')) {
    *reason = QStringLiteral("ファイル名がありません");
    return false;
  }
  QByteArray folder;
  QByteArray name;
  SplitPath(path, &folder, &name);
  struct stat status {};
  if (lstat(path.constData(), &status) != 0 && errno == ENOENT) {
    const QByteArray match = FindFoldedName(folder, name);
    if (!match.isEmpty()) path = JoinPath(folder, match);
  }
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    SplitPath(path, &where->folder, &where->name);
    where->path = path;
    where->exists = lstat(path.constData(), &status) == 0;
    if (!where->exists) {
      where->status = {};
      return true;
    }
    if (!S_ISLNK(status.st_mode)) {
      where->status = status;
      return true;
    }
    QByteArray target;
    if (!ReadLink(path, status.st_size, &target)) {
      *reason = SystemFailure(QStringLiteral("シンボリックリンクを読めません"), errno);
      return false;
    }
    path = target.startsWith('/') ? target : JoinPath(where->folder, target);
  }
  *reason = QStringLiteral("シンボリックリンクが循環しています");
  return false;
}

}  // namespace qx::ini
