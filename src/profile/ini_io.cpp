/*
 * Carries partial reads and writes through to the end and retries interrupted ones, for the code
 * that reads and rewrites profile files. Failures come back as false with a reason text, except
 * from WriteAll, which leaves only errno for its caller to report before another call changes it.
 * No state is kept between calls, and callers own the descriptors they pass in.
 */
#include "profile/ini_io.h"

#include <fcntl.h>
#include <sys/file.h>

#include <QFile>
#include <cerrno>
#include <chrono>
#include <thread>

#include "profile/ini_errors.h"
#include "profile/ini_file.h"
#include "profile/ini_limits.h"

namespace qx::ini {

QString LocalName(const QByteArray& path) { return QFile::decodeName(path); }

// One write bit of the three is enough: 0464 passes, 0444 does not. Whether this user may write is
// asked separately, as FolderTakesCopies does with access().
bool HasWriteBit(const struct stat& status) { return (status.st_mode & 0222) != 0; }

bool ReadAll(int fd, qsizetype expected, QByteArray* bytes, QString* reason) {
  // One byte more than the limit tells that the file grew past it.
  const qsizetype cap = kMaxFileBytes + 1;
  // Reserved, not grown: the cache keeps these bytes, and growing would
  // round them up to a power of two.
  bytes->reserve(std::min(expected + 1, cap));
  // The spare byte spares an unchanged file any growth: 100 bytes land in a buffer of 101, and the
  // next read asks for 1 byte and gets 0.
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

// Writes from the current offset and never shortens the file, so PutBytes seeks to 0 before and
// truncates after.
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

bool SyncFolder(int folderFd, QString* reason) {
  // EINVAL: the file system keeps no folder data to flush.
  if (fsync(folderFd) == 0 || errno == EINVAL) return true;
  *reason = SystemFailure(QStringLiteral("フォルダーをディスクに書き出せません"), errno);
  return false;
}

bool SyncFolderAt(const QByteArray& folder, QString* reason) {
  Descriptor fd(open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) {
    *reason =
        SystemFailure(QStringLiteral("フォルダー %1 を開けません").arg(LocalName(folder)), errno);
    return false;
  }
  return SyncFolder(fd.Get(), reason);
}

bool LockWaiting(int fd, int operation, std::chrono::milliseconds wait, QString* reason) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    // Tried before the deadline is checked, so a wait of zero still makes one attempt.
    if (flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      *reason = SystemFailure(QStringLiteral("設定ファイルをロックできません"), errno);
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      *reason = QStringLiteral("他のプログラムが設定ファイルを使用中です (%1 ミリ秒待ちました)")
                    .arg(wait.count());
      return false;
    }
    std::this_thread::sleep_for(pause);
    // Pauses run 200, 400, 800, then 1000 microseconds.
    pause = std::min(pause * 2, std::chrono::microseconds(1000));
  }
}

}  // namespace qx::ini
