// Finding a profile file: its name without regard to case, links followed.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "profile/ini_errors.h"
#include "profile/ini_file.h"

namespace qx::ini {
namespace {

// As many links as the kernel follows in one path lookup.
constexpr int kMaxLinkHops = 40;
// The coarsest clock a folder's times come from: FAT's two seconds, and a
// second more for a file server's clock running behind ours.
constexpr qint64 kFolderTimeGrainNs = 3'000'000'000;
// Gp.INI, Pg.INI and the swap's two scratch files.
constexpr std::size_t kKeptSpellings = 8;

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

// The spelling a folder listing found for a wanted name, or that there is
// none, kept while the folder is as it was then: a file spelt otherwise
// than asked (a copy from a Windows disk), or a missing one, would else
// make every read list the folder. It is kept only when the folder was
// listed well after its last change, so that a later change cannot leave
// the folder's times as they were.
struct KeptSpelling {
  QByteArray folder;
  QByteArray wanted;
  QByteArray found;
  FileIdentity folderIdentity;
};

std::vector<KeptSpelling>& KeptSpellings() {
  thread_local std::vector<KeptSpelling> kept;
  return kept;
}

// Sets `looked` when it looked at the file of the spelling found, into `status`.
QByteArray FoundSpelling(const QByteArray& folder, const QByteArray& name, struct stat* status,
                         bool* looked) {
  struct stat folderStatus {};
  if (stat(folder.constData(), &folderStatus) != 0) return FindFoldedName(folder, name);
  const FileIdentity identity = IdentityOf(folderStatus);
  std::vector<KeptSpelling>& kept = KeptSpellings();
  const auto same = std::find_if(kept.begin(), kept.end(), [&](const KeptSpelling& spelling) {
    return spelling.folder == folder && spelling.wanted == name;
  });
  if (same != kept.end()) {
    if (same->folderIdentity == identity) {
      if (same->found.isEmpty()) return {};
      // The kept file itself must still be there, whatever the folder's times say.
      if (lstat(JoinPath(folder, same->found).constData(), status) == 0) {
        *looked = true;
        return same->found;
      }
    }
    kept.erase(same);
  }
  const qint64 listedAt = WallClockNs();
  const QByteArray found = FindFoldedName(folder, name);
  const qint64 changedAt = std::max(identity.mtimeNs, identity.ctimeNs);
  if (changedAt + kFolderTimeGrainNs <= listedAt) {
    if (kept.size() >= kKeptSpellings) kept.erase(kept.begin());
    kept.push_back({folder, name, found, identity});
  }
  return found;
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
  bool looked = lstat(path.constData(), &status) == 0;
  if (!looked && errno == ENOENT) {
    const QByteArray match = FoundSpelling(folder, name, &status, &looked);
    if (!match.isEmpty()) path = JoinPath(folder, match);
  }
  where->named = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    SplitPath(path, &where->folder, &where->name);
    where->path = path;
    // The file as spelt was looked at just above.
    where->exists = looked || lstat(path.constData(), &status) == 0;
    looked = false;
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
