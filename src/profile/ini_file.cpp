// Reading, locking and replacing a profile file.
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
#include "profile/ini_limits.h"

namespace qx::ini {
namespace {

constexpr char kTemporaryTag[] = ".qxtmp-";

std::chrono::milliseconds gLockWait{5000};

qint64 Nanoseconds(const struct timespec& t) {
  return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QString LocalName(const QByteArray& path) { return QFile::decodeName(path); }

bool HasWriteBit(const struct stat& status) { return (status.st_mode & 0222) != 0; }

// A descriptor closed on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes now, reporting the error a deferred write may surface here.
  int Close() {
    const int result = close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool ReadAll(int fd, qsizetype expected, QByteArray* bytes, QString* reason) {
  // One byte more than the limit tells that the file grew past it.
  const qsizetype cap = kMaxFileBytes + 1;
  bytes->resize(std::min(expected + 1, cap));
  qsizetype filled = 0;
  for (;;) {
    if (filled == bytes->size()) {
      if (bytes->size() >= cap) break;
      bytes->resize(std::min(bytes->size() * 2, cap));
    }
    const ssize_t got =
        read(fd, bytes->data() + filled, static_cast<size_t>(bytes->size() - filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *reason = SystemFailure(QStringLiteral("設定ファイルを読めません"), errno);
      return false;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes->resize(filled);
  if (filled > kMaxFileBytes) {
    *reason =
        QStringLiteral("設定ファイルが大きすぎます (%1 バイトを超えています)").arg(kMaxFileBytes);
    return false;
  }
  return true;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    done += put;
  }
  return true;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The new file takes the old one's permissions and owner; a file that did
// not exist gets what creating it would have given.
bool MatchOldFile(int fd, const ProfilePath& where, QString* reason) {
  const mode_t mode = where.exists ? (where.status.st_mode & 07777) : (0666 & ~CurrentUmask());
  if (fchmod(fd, mode) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルの許可を設定できません"), errno);
    return false;
  }
  if (!where.exists) return true;
  struct stat created {};
  if (fstat(fd, &created) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを調べられません"), errno);
    return false;
  }
  if (created.st_uid == where.status.st_uid && created.st_gid == where.status.st_gid) return true;
  if (fchown(fd, where.status.st_uid, where.status.st_gid) != 0) {
    *reason =
        SystemFailure(QStringLiteral("元のファイルの所有者とグループを引き継げません"), errno);
    return false;
  }
  // Changing the owner clears the set-id bits; put them back.
  if (fchmod(fd, mode) != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルの許可を設定できません"), errno);
    return false;
  }
  return true;
}

bool WriteTemporary(int fd, const ProfilePath& where, const QByteArray& bytes,
                    FileIdentity* written, QString* reason) {
  if (!MatchOldFile(fd, where, reason)) return false;
  if (!WriteAll(fd, bytes)) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを書き込めません"), errno);
    return false;
  }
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

bool SyncFolder(int folderFd, QString* reason) {
  // EINVAL: the file system keeps no folder data to flush.
  if (fsync(folderFd) == 0 || errno == EINVAL) return true;
  *reason = SystemFailure(QStringLiteral("フォルダーをディスクに書き出せません"), errno);
  return false;
}

bool IsTemporaryOf(const QByteArray& entry, const QByteArray& prefix) {
  return entry.size() > prefix.size() &&
         qstrnicmp(entry.constData(), prefix.constData(), static_cast<size_t>(prefix.size())) == 0;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim),
                      Nanoseconds(status.st_ctim)};
}

qint64 WallClockNs() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

ReadStatus ReadWholeFile(const QByteArray& path, QByteArray* bytes, FileIdentity* identity,
                         QString* reason) {
  Descriptor fd(open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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
    *reason = QStringLiteral("%1 は通常のファイルではありません").arg(LocalName(path));
    return ReadStatus::kFailed;
  }
  if (status.st_size > kMaxFileBytes) {
    *reason =
        QStringLiteral("設定ファイルが大きすぎます (%1 バイトを超えています)").arg(kMaxFileBytes);
    return ReadStatus::kFailed;
  }
  if (!ReadAll(fd.Get(), status.st_size, bytes, reason)) return ReadStatus::kFailed;
  // Taken after reading, so that a change made meanwhile shows in the
  // identity rather than hiding behind the old one.
  if (fstat(fd.Get(), &status) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルを調べられません"), errno);
    return ReadStatus::kFailed;
  }
  *identity = IdentityOf(status);
  return ReadStatus::kOk;
}

bool CheckWritable(const ProfilePath& where, QString* reason) {
  struct stat folder {};
  if (stat(where.folder.constData(), &folder) != 0) {
    const QString name = LocalName(where.folder);
    *reason =
        errno == ENOENT
            ? QStringLiteral("フォルダー %1 がありません").arg(name)
            : SystemFailure(QStringLiteral("フォルダー %1 を調べられません").arg(name), errno);
    return false;
  }
  if (!S_ISDIR(folder.st_mode)) {
    *reason = QStringLiteral("%1 はフォルダーではありません").arg(LocalName(where.folder));
    return false;
  }
  if (access(where.folder.constData(), W_OK | X_OK) != 0) {
    *reason = SystemFailure(
        QStringLiteral("フォルダー %1 に書き込めません").arg(LocalName(where.folder)), errno);
    return false;
  }
  if (!HasWriteBit(folder)) {
    *reason = QStringLiteral("フォルダー %1 は書き込み禁止です").arg(LocalName(where.folder));
    return false;
  }
  if (!where.exists) return true;
  if (!S_ISREG(where.status.st_mode)) {
    *reason = QStringLiteral("%1 は通常のファイルではありません").arg(LocalName(where.path));
    return false;
  }
  if (access(where.path.constData(), W_OK) != 0) {
    *reason = SystemFailure(
        QStringLiteral("ファイル %1 に書き込めません").arg(LocalName(where.path)), errno);
    return false;
  }
  if (!HasWriteBit(where.status)) {
    *reason = QStringLiteral("ファイル %1 は読み取り専用です").arg(LocalName(where.path));
    return false;
  }
  return true;
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const QByteArray& folder, QString* reason) {
  const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *reason =
        SystemFailure(QStringLiteral("フォルダー %1 を開けません").arg(LocalName(folder)), errno);
    return nullptr;
  }
  std::unique_ptr<FolderLock> lock(new FolderLock(fd));
  const auto deadline = std::chrono::steady_clock::now() + gLockWait;
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      *reason = SystemFailure(QStringLiteral("設定ファイルをロックできません"), errno);
      return nullptr;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      *reason = QStringLiteral("他のプログラムが設定ファイルを使用中です (%1 ミリ秒待ちました)")
                    .arg(gLockWait.count());
      return nullptr;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(10000));
  }
}

FolderLock::~FolderLock() { close(fd_); }  // closing releases the lock

std::chrono::milliseconds LockWait() { return gLockWait; }
void SetLockWait(std::chrono::milliseconds wait) { gLockWait = wait; }

bool ReplaceFile(const ProfilePath& where, int folderFd, const QByteArray& bytes,
                 FileIdentity* written, QString* reason) {
  QByteArray name = where.folder + "/." + where.name + kTemporaryTag + "XXXXXX";
  Descriptor fd(mkostemp(name.data(), O_CLOEXEC));
  if (fd.Get() < 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを作れません"), errno);
    return false;
  }
  bool ok = WriteTemporary(fd.Get(), where, bytes, written, reason);
  if (ok && fd.Close() != 0) {
    *reason = SystemFailure(QStringLiteral("一時ファイルを閉じられません"), errno);
    ok = false;
  }
  if (ok && rename(name.constData(), where.path.constData()) != 0) {
    *reason = SystemFailure(QStringLiteral("設定ファイルを置き換えられません"), errno);
    ok = false;
  }
  if (!ok) {
    unlink(name.constData());
    return false;
  }
  return SyncFolder(folderFd, reason);
}

void RemoveStaleTemporaries(const ProfilePath& where) {
  // A leftover that cannot be removed stays for a later write to try again;
  // it never stands in the way of the write itself.
  DIR* dir = opendir(where.folder.constData());
  if (dir == nullptr) return;
  const QByteArray prefix = '.' + where.name + kTemporaryTag;
  while (const dirent* entry = readdir(dir)) {
    const QByteArray entryName(entry->d_name);
    if (IsTemporaryOf(entryName, prefix)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

bool SyncToDisk(const ProfilePath& where, QString* reason) {
  if (!where.exists || !S_ISREG(where.status.st_mode)) return true;
  Descriptor file(open(where.path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Get() < 0) {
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
