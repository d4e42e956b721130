/*
 * Turns the profile folder into a lock file name and takes an exclusive flock on that file without
 * waiting. The result is a guard owning the descriptor, a plain guard when the file cannot be
 * opened, or null when the lock is not obtained.
 */
#include "platform/linux/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace qx {
namespace {

class FolderLock : public InstanceGuard {
 public:
  explicit FolderLock(int fd) : fd_(fd) {}
  // Closing releases the lock. The file itself stays: removing it could let two processes lock
  // different files under one name.
  ~FolderLock() override { close(fd_); }

 private:
  int fd_;
};

QString LockFileFor(const QString& folder) {
  // Links and relative spellings of one folder thus share a lock; a folder that does not exist has
  // no canonical path and is hashed as given.
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  const QByteArray key = QCryptographicHash::hash(
      QFile::encodeName(canonical.isEmpty() ? folder : canonical), QCryptographicHash::Sha1);
  QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || !QFileInfo(runtime).isWritable()) {
    runtime = QDir::tempPath();
  }
  return QStringLiteral("%1/qxbar-%2-%3.lock")
      .arg(runtime)
      .arg(getuid())
      .arg(QString::fromLatin1(key.toHex().left(16)));
}

}  // namespace

std::unique_ptr<InstanceGuard> ClaimFolderLock(const QString& folder) {
  const QByteArray path = QFile::encodeName(LockFileFor(folder));
  // Without O_CLOEXEC a program started by exec would inherit the descriptor and could hold the
  // lock after the bar has ended.
  const int fd = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file that cannot be made must not keep the bar from starting.
  if (fd < 0) return std::make_unique<InstanceGuard>();
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<FolderLock>(fd);
}

}  // namespace qx
