// Writing a profile file where it is, for folders that forbid replacing it.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>

#include "profile/ini_errors.h"
#include "profile/ini_file.h"
#include "profile/ini_io.h"

namespace qx::ini {
namespace {

// Beside the file while its folder can take the copy and let it go again;
// else among the user's own files, where only this user finds it.
struct CopyPlace {
  QByteArray folder;
  QByteArray path;
  QByteArray temporaryPrefix;
};

QByteArray IdentityTag(const struct stat& file) {
  return QByteArray::number(static_cast<qulonglong>(file.st_dev)) + '-' +
         QByteArray::number(static_cast<qulonglong>(file.st_ino));
}

CopyPlace BesideTheFile(const ProfilePath& where, const struct stat& file) {
  const QByteArray name = '.' + where.name + ".qxkeep-" + IdentityTag(file);
  return {where.folder, where.folder + '/' + name, '.' + where.name + kTemporaryTag};
}

QByteArray StateFolder() {
  const QByteArray state = qgetenv("XDG_STATE_HOME");
  if (state.startsWith('/')) return state + "/qxbar";
  const QByteArray home = qgetenv("HOME");
  return home.startsWith('/') ? home + "/.local/state/qxbar" : QByteArray();
}

CopyPlace AmongUserFiles(const struct stat& file) {
  const QByteArray folder = StateFolder();
  if (folder.isEmpty()) return {};
  const QByteArray name = "keep-" + IdentityTag(file);
  return {folder, folder + '/' + name, name + kTemporaryTag};
}

bool FolderTakesCopies(const QByteArray& folder) {
  struct stat status {};
  return stat(folder.constData(), &status) == 0 && HasWriteBit(status) &&
         access(folder.constData(), W_OK | X_OK) == 0 && !GrowsOnly(folder);
}

// The copy's bytes, or kMissing when there is no copy there. A state
// folder that this user cannot enter holds no copy of this user's.
ReadStatus ReadCopyAt(const QByteArray& path, bool ownFolder, QByteArray* bytes, QString* reason) {
  if (path.isEmpty()) return ReadStatus::kMissing;
  Descriptor fd(open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (fd.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::kMissing;
    if (ownFolder && errno == EACCES) return ReadStatus::kMissing;
    *reason = SystemFailure(
        QStringLiteral("途中で止まった書き込みが残したコピー %1 を読めません").arg(LocalName(path)),
        errno);
    return ReadStatus::kFailed;
  }
  struct stat status {};
  if (fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    *reason = QStringLiteral("%1 は通常のファイルではありません").arg(LocalName(path));
    return ReadStatus::kFailed;
  }
  return ReadAll(fd.Get(), status.st_size, bytes, reason) ? ReadStatus::kOk : ReadStatus::kFailed;
}

// Writes the copy under a temporary name first, so that the copy's own
// name only ever holds the whole old file.
bool KeepCopy(const CopyPlace& place, const QByteArray& bytes, const struct stat& file, mode_t mode,
              QString* reason) {
  if (place.folder.isEmpty()) {
    *reason =
        QStringLiteral("書き込み中のコピーを置く場所がありません (HOME が設定されていません)");
    return false;
  }
  if (!QDir().mkpath(QFile::decodeName(place.folder))) {
    *reason = QStringLiteral("フォルダー %1 を作れません").arg(LocalName(place.folder));
    return false;
  }
  RemoveTemporariesIn(place.folder, place.temporaryPrefix);
  QByteArray name = place.folder + '/' + place.temporaryPrefix + "XXXXXX";
  Descriptor fd(mkostemp(name.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    *reason = SystemFailure(QStringLiteral("書き込み中のコピーを作れません"), errno);
    return false;
  }
  // Whoever may read the file may read its copy: the file's group, where
  // this user may give it (a member of that group may).
  if (fchown(fd.Get(), static_cast<uid_t>(-1), file.st_gid) != 0 && errno != EPERM) {
    *reason = SystemFailure(QStringLiteral("書き込み中のコピーのグループを設定できません"), errno);
    unlink(name.constData());
    return false;
  }
  bool ok = fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0;
  ok = ok && fd.Close() == 0 && rename(name.constData(), place.path.constData()) == 0;
  if (!ok) {
    *reason = SystemFailure(QStringLiteral("書き込み中のコピーを作れません"), errno);
    unlink(name.constData());
    return false;
  }
  return SyncFolderAt(place.folder, reason);
}

bool RemoveCopy(const CopyPlace& place, QString* reason) {
  if (place.path.isEmpty()) return true;
  if (unlink(place.path.constData()) != 0 && errno != ENOENT) {
    *reason = SystemFailure(QStringLiteral("書き込み中のコピーを消せません"), errno);
    return false;
  }
  return SyncFolderAt(place.folder, reason);
}

// The file's bytes made these, on disk.
bool PutBytes(int fd, const QByteArray& bytes, QString* reason) {
  if (lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes) || ftruncate(fd, bytes.size()) != 0 ||
      fsync(fd) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルを書き込めません"), errno);
    return false;
  }
  return true;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

bool GrowsOnly(const QByteArray& folder) {
  Descriptor fd(open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
  int flags = 0;
  // File systems without such attributes answer ENOTTY: such a folder is plain.
  if (fd.Get() < 0 || ioctl(fd.Get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
  return (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

ReadStatus ReadKeptCopy(const ProfilePath& where, const struct stat& file, QByteArray* bytes,
                        QString* reason) {
  const ReadStatus beside = ReadCopyAt(BesideTheFile(where, file).path, false, bytes, reason);
  if (beside != ReadStatus::kMissing) return beside;
  return ReadCopyAt(AmongUserFiles(file).path, true, bytes, reason);
}

bool RewriteInPlace(const ProfilePath& where, const QByteArray& oldBytes, const QByteArray& bytes,
                    FileIdentity* written, QString* reason) {
  // A file that appeared meanwhile is not overwritten unseen.
  const int flags =
      O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (where.exists ? 0 : O_CREAT | O_EXCL);
  Descriptor fd(open(where.path.constData(), flags, 0666));
  if (fd.Get() < 0) {
    *reason = SystemFailure(
        QStringLiteral("ファイル %1 に書き込めません").arg(LocalName(where.path)), errno);
    return false;
  }
  struct stat status {};
  if (fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    *reason = QStringLiteral("%1 は通常のファイルではありません").arg(LocalName(where.path));
    return false;
  }
  // Readers wait while the file is between its old and its new bytes.
  if (!LockWaiting(fd.Get(), LOCK_EX, LockWait(), reason)) return false;
  const CopyPlace place =
      FolderTakesCopies(where.folder) ? BesideTheFile(where, status) : AmongUserFiles(status);
  const mode_t copyMode = where.exists ? (status.st_mode & 0666) : (0666 & ~CurrentUmask());
  if (!KeepCopy(place, oldBytes, status, copyMode, reason)) return false;
  if (!PutBytes(fd.Get(), bytes, reason)) {
    // The old bytes back; when even that fails, the copy stays for the next
    // read and write to go by.
    QString ignored;
    if (PutBytes(fd.Get(), oldBytes, &ignored)) RemoveCopy(place, &ignored);
    return false;
  }
  if (fstat(fd.Get(), &status) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルを調べられません"), errno);
    return false;
  }
  *written = IdentityOf(status);
  if (!RemoveCopy(place, reason)) return false;
  if (!where.exists) return SyncFolderAt(where.folder, reason);
  return true;
}

void RemoveKeptCopies(const ProfilePath& where) {
  QString ignored;
  RemoveCopy(BesideTheFile(where, where.status), &ignored);
  RemoveCopy(AmongUserFiles(where.status), &ignored);
}

}  // namespace qx::ini
