// Reading, locking and replacing a profile file, and choosing how to write it.
#include "profile/ini_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <ctime>
#include <thread>

#include "profile/ini_errors.h"
#include "profile/ini_io.h"
#include "profile/ini_limits.h"

namespace qx::ini {
namespace {

// The longest wait for a folder's lock. Reads use it too, but only up to kLongestReadWait.
std::chrono::milliseconds gLockWait{5000};

// A write in place holds its file's lock for a few flushes to disk.
constexpr std::chrono::milliseconds kLongestReadWait{1000};

qint64 Nanoseconds(const struct timespec& t) {
  // One integer per time stamp makes comparing simple: 2 s and 5 ns become 2'000'000'005.
  return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

mode_t CurrentUmask() {
  // The mask can only be read by setting it, so it is set to 0 and put straight back.
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The new file takes the old one's permissions, owner and group; a file
// that did not exist gets what creating it would have given.
ReplaceOutcome MatchOldFile(int fd, const ProfilePath& where, QString* reason) {
  // Needed in both cases because mkostemp creates files as 0600. The mask 07777 drops the file
  // type and keeps the set-id and sticky bits; a new file under umask 022 gets 0666 & ~022 = 0644.
  const mode_t mode = where.exists ? (where.status.st_mode & 07777) : (0666 & ~CurrentUmask());
  if (fchmod(fd, mode) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルの許可を設定できません"), errno);
    return ReplaceOutcome::kFailed;
  }
  if (!where.exists) return ReplaceOutcome::kDone;
  struct stat created {};
  if (fstat(fd, &created) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを調べられません"), errno);
    return ReplaceOutcome::kFailed;
  }
  // The usual case, a user's own file, ends here without a change of owner that the system might
  // refuse.
  if (created.st_uid == where.status.st_uid && created.st_gid == where.status.st_gid)
    return ReplaceOutcome::kDone;
  if (fchown(fd, where.status.st_uid, where.status.st_gid) != 0) {
    // Kept apart from kFailed, and without a reason text, so that the caller can tell a refused
    // owner change from a real error.
    if (errno == EPERM) return ReplaceOutcome::kOwnerNotKept;
    *reason =
        SystemFailure(QStringLiteral("元のファイルの所有者とグループを引き継げません"), errno);
    return ReplaceOutcome::kFailed;
  }
  // Changing the owner clears the set-id bits; put them back.
  if (fchmod(fd, mode) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルの許可を設定できません"), errno);
    return ReplaceOutcome::kFailed;
  }
  return ReplaceOutcome::kDone;
}

bool WriteTemporary(int fd, const QByteArray& bytes, FileIdentity* written, QString* reason) {
  if (!WriteAll(fd, bytes)) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを書き込めません"), errno);
    return false;
  }
  // The bytes must be on disk before the rename gives them the file's name; otherwise a crash
  // could leave that name on an empty or partial file.
  if (fsync(fd) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルをディスクに書き出せません"), errno);
    return false;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを調べられません"), errno);
    return false;
  }
  *written = IdentityOf(status);
  return true;
}

bool IsTemporaryOf(const QByteArray& entry, const QByteArray& prefix) {
  // The entry must be longer than the prefix, since mkostemp puts six more characters after it;
  // the bare prefix is no temporary file.
  return entry.size() > prefix.size() &&
         qstrnicmp(entry.constData(), prefix.constData(), static_cast<size_t>(prefix.size())) == 0;
}

}  // namespace

// A replaced file shows by its inode, one written in place by its size or times.
FileIdentity IdentityOf(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim),
                      Nanoseconds(status.st_ctim)};
}

qint64 WallClockNs() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// Opens and checks the file, tries for its lock, takes the bytes from a kept copy if there is one
// and else from the file, and notes the identity last. A missing file is a status of its own and
// sets no reason; bytes and identity are meant for use only after kOk.
ReadStatus ReadWholeFile(const ProfilePath& where, QByteArray* bytes, FileIdentity* identity,
                         bool* fromCopy, QString* reason) {
  *fromCopy = false;
  // Without O_NONBLOCK, opening a named pipe would wait for a writer before the check for a
  // regular file could turn it away. O_NOCTTY keeps a terminal from becoming the process's
  // controlling one.
  Descriptor fd(open(where.path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::kMissing;
    *reason = SystemFailure(QStringLiteral("設定ファイルを開けません"), errno);
    return ReadStatus::kFailed;
  }
  struct stat status {};
  if (fstat(fd.Get(), &status) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルを調べられません"), errno);
    return ReadStatus::kFailed;
  }
  if (!S_ISREG(status.st_mode)) {
    *reason = QStringLiteral("%1 は通常のファイルではありません").arg(LocalName(where.path));
    return ReadStatus::kFailed;
  }
  // Anyone who can open the file can hold its lock; a read that cannot have
  // it goes on without, so that nobody can stop the bar from reading.
  QString ignored;
  // With the default of 5000 ms the shorter limit counts, so a read waits at most about a second.
  LockWaiting(fd.Get(), LOCK_SH, std::min(LockWait(), kLongestReadWait), &ignored);
  // Three ways on: a failure ends the read, kOk means the bytes are already filled from the copy,
  // and any other status sends the read to the file itself.
  const ReadStatus copy = ReadKeptCopy(where, status, bytes, reason);
  if (copy == ReadStatus::kFailed) return copy;
  *fromCopy = copy == ReadStatus::kOk;
  if (!*fromCopy) {
    // Checked before reading, so that an oversized file is not first pulled into memory.
    if (status.st_size > kMaxFileBytes) {
      *reason =
          QStringLiteral("設定ファイルが大きすぎます (%1 バイトを超えています)").arg(kMaxFileBytes);
      return ReadStatus::kFailed;
    }
    if (!ReadAll(fd.Get(), status.st_size, bytes, reason)) return ReadStatus::kFailed;
  }
  // Taken after reading, so that a change made meanwhile shows in the
  // identity rather than hiding behind the old one.
  if (fstat(fd.Get(), &status) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルを調べられません"), errno);
    return ReadStatus::kFailed;
  }
  *identity = IdentityOf(status);
  return ReadStatus::kOk;
}

namespace {

// Why the folder cannot take new names; empty when it can.
QString FolderProblem(const QByteArray& folderPath) {
  struct stat folder {};
  const QString name = LocalName(folderPath);
  if (stat(folderPath.constData(), &folder) != 0) {
    return errno == ENOENT
               ? QStringLiteral("フォルダー %1 がありません").arg(name)
               : SystemFailure(QStringLiteral("フォルダー %1 を調べられません").arg(name), errno);
  }
  if (!S_ISDIR(folder.st_mode)) return QStringLiteral("%1 はフォルダーではありません").arg(name);
  // Making a name in a folder takes the right to search it as well as to write it.
  if (access(folderPath.constData(), W_OK | X_OK) != 0)
    return SystemFailure(QStringLiteral("フォルダー %1 に書き込めません").arg(name), errno);
  // Root passes access() whatever the permission bits say, so the mode is looked at separately.
  if (!HasWriteBit(folder)) return QStringLiteral("フォルダー %1 は書き込み禁止です").arg(name);
  return {};
}

// Relies on where.status, so it is to be called only when the file exists.
QString FileProblem(const ProfilePath& where) {
  if (!S_ISREG(where.status.st_mode))
    return QStringLiteral("%1 は通常のファイルではありません").arg(LocalName(where.path));
  if (access(where.path.constData(), W_OK) != 0) {
    return SystemFailure(QStringLiteral("ファイル %1 に書き込めません").arg(LocalName(where.path)),
                         errno);
  }
  if (!HasWriteBit(where.status))
    return QStringLiteral("ファイル %1 は読み取り専用です").arg(LocalName(where.path));
  return {};
}

}  // namespace

bool ChooseWriteWay(const ProfilePath& where, WriteWay* way, QString* reason) {
  if (where.exists) {
    *reason = FileProblem(where);
    if (!reason->isEmpty()) return false;
    // For an existing file a folder problem is no error: the file can be written, and the folder
    // only decides whether a temporary file can take its place.
    const bool replaceable = FolderProblem(where.folder).isEmpty() && !GrowsOnly(where.folder);
    *way = replaceable ? WriteWay::kReplace : WriteWay::kInPlace;
    return true;
  }
  *reason = FolderProblem(where.folder);
  if (!reason->isEmpty()) return false;
  // A folder that only grows takes a new name but never gives one up.
  *way = GrowsOnly(where.folder) ? WriteWay::kInPlace : WriteWay::kReplace;
  return true;
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const QByteArray& folder, QString* reason) {
  // The lock sits on the folder because replacing gives the file a new inode each time; a lock on
  // the old file would not hold back a writer that opens the new one.
  const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *reason =
        SystemFailure(QStringLiteral("フォルダー %1 を開けません").arg(LocalName(folder)), errno);
    return nullptr;
  }
  // The object owns the descriptor before the wait begins, so a lock that is not obtained still
  // gets its descriptor closed on return.
  std::unique_ptr<FolderLock> lock(new FolderLock(fd));
  if (!LockWaiting(fd, LOCK_EX, LockWait(), reason)) return nullptr;
  return lock;
}

FolderLock::~FolderLock() { close(fd_); }  // closing releases the lock

std::chrono::milliseconds LockWait() { return gLockWait; }
void SetLockWait(std::chrono::milliseconds wait) { gLockWait = wait; }

// Each step runs only if those before it gave kDone, and the old file stays untouched up to the
// rename. The caller passes an open descriptor of the same folder for the final flush.
ReplaceOutcome ReplaceFile(const ProfilePath& where, int folderFd, const QByteArray& bytes,
                           FileIdentity* written, QString* reason) {
  // In the target's own folder, because rename cannot cross file systems. mkostemp writes the real
  // name over the X characters, so name is valid for the rename and unlink below.
  QByteArray name = where.folder + "/." + where.name + kTemporaryTag + "XXXXXX";
  Descriptor fd(mkostemp(name.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを作れません"), errno);
    return ReplaceOutcome::kFailed;
  }
  // Done before any contents are written, so an owner that cannot be kept is found out without the
  // cost of writing and flushing.
  ReplaceOutcome outcome = MatchOldFile(fd.Get(), where, reason);
  if (outcome == ReplaceOutcome::kDone && !WriteTemporary(fd.Get(), bytes, written, reason))
    outcome = ReplaceOutcome::kFailed;
  // Some file systems report a failed write only on close, so this has to succeed before the old
  // file is given up.
  if (outcome == ReplaceOutcome::kDone && fd.Close() != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを閉じられません"), errno);
    outcome = ReplaceOutcome::kFailed;
  }
  if (outcome == ReplaceOutcome::kDone && rename(name.constData(), where.path.constData()) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルを置き換えられません"), errno);
    outcome = ReplaceOutcome::kFailed;
  }
  if (outcome != ReplaceOutcome::kDone) {
    unlink(name.constData());
    return outcome;
  }
  // The rename has already happened here: kFailed now means that the new contents are in place,
  // but that their name may not survive a power loss.
  return SyncFolder(folderFd, reason) ? ReplaceOutcome::kDone : ReplaceOutcome::kFailed;
}

void RemoveStaleTemporaries(const ProfilePath& where) {
  RemoveTemporariesIn(where.folder, '.' + where.name + kTemporaryTag);
}

void RemoveTemporariesIn(const QByteArray& folder, const QByteArray& prefix) {
  // A leftover that cannot be removed stays for a later write to try again;
  // it never stands in the way of the write itself.
  DIR* dir = opendir(folder.constData());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const QByteArray entryName(entry->d_name);
    // Flag 0 removes files but not folders, and going by the open folder's descriptor keeps to the
    // folder being listed even if its path changes meanwhile.
    if (IsTemporaryOf(entryName, prefix)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

// Flushes the file's contents first and then the folder that holds its name, as both must be on
// disk for the file to be found after a crash. With no regular file there is nothing to flush,
// which counts as success.
bool SyncToDisk(const ProfilePath& where, QString* reason) {
  if (!where.exists || !S_ISREG(where.status.st_mode)) return true;
  Descriptor file(open(where.path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Get() < 0) {
    // The file can vanish after its status was taken; that is treated like one that never existed.
    if (errno == ENOENT) return true;
    *reason = SystemFailure(QStringLiteral("設定ファイルを開けません"), errno);
    return false;
  }
  if (fsync(file.Get()) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルをディスクに書き出せません"), errno);
    return false;
  }
  Descriptor folder(open(where.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) {
    *reason = SystemFailure(QStringLiteral("フォルダーを開けません"), errno);
    return false;
  }
  return SyncFolder(folder.Get(), reason);
}

}  // namespace qx::ini
