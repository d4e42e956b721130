/*
 * Identifies files by their metadata and reads regular files within a size bound. The two identity
 * functions ask by path, while the reader asks the descriptor it has opened, so the bytes and the
 * identity it returns belong to the same file even if the path is replaced meanwhile.
 */
#include "platform/gio/icon_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace qx {
namespace {

// The time becomes one count of nanoseconds: 2 s and 5 ns give 2000000005.
FileIdentity IdentityOf(const struct stat& info) {
  return FileIdentity{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::int64_t>(info.st_size),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<FileIdentity> IdentityOfFile(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return IdentityOf(info);
}

std::optional<FileIdentity> IdentityOfPath(const QString& path) {
  struct stat info {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
    return std::nullopt;
  }
  return IdentityOf(info);
}

std::optional<FileBytes> ReadRegularFile(const QString& path, qint64 maxSize, qint64 limit) {
  if (path.isEmpty()) return std::nullopt;
  // Without O_NONBLOCK, opening a pipe that has no writer would wait; the type can only be checked
  // once the descriptor is open.
  const FileDescriptor fd(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > maxSize) {
    return std::nullopt;
  }
  // With a limit of 100, a file of 5000 bytes gives 100 bytes, but its identity still says 5000,
  // which tells the caller that there is more.
  const qint64 wanted = limit >= 0 ? std::min<qint64>(limit, info.st_size) : info.st_size;
  FileBytes file{QByteArray(wanted, Qt::Uninitialized), IdentityOf(info)};
  qint64 done = 0;
  while (done < wanted) {
    const ssize_t got =
        ::read(fd.Get(), file.bytes.data() + done, static_cast<size_t>(wanted - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;  // the file shrank while it was read
    done += got;
  }
  // Cuts off the uninitialized tail left when the file ended early.
  file.bytes.truncate(done);
  return file;
}

}  // namespace qx
