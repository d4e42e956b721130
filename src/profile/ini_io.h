#pragma once

// The small pieces of file handling that reading, replacing and writing in
// place share.

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <chrono>

#include "profile/ini_file.h"

namespace qx::ini {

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

QString LocalName(const QByteArray& path);
bool HasWriteBit(const struct stat& status);

// Reads to the end, at most kMaxFileBytes; more is an error.
bool ReadAll(int fd, qsizetype expected, QByteArray* bytes, QString* reason);
bool WriteAll(int fd, const QByteArray& bytes);
bool SyncFolder(int folderFd, QString* reason);
bool SyncFolderAt(const QByteArray& folder, QString* reason);

// The tag of temporary files beside a profile file.
inline constexpr char kTemporaryTag[] = ".qxtmp-";

// Removes the temporaries of a killed writer that begin with the prefix.
void RemoveTemporariesIn(const QByteArray& folder, const QByteArray& prefix);

// Whether the folder is append-only or immutable: names may be added to
// it, or not even that, but never removed or renamed over.
bool GrowsOnly(const QByteArray& folder);

// The copy that a cut-off write in place kept of this file: read into
// *bytes (kOk), none (kMissing), or unreadable (kFailed, with the reason).
ReadStatus ReadKeptCopy(const ProfilePath& where, const struct stat& file, QByteArray* bytes,
                        QString* reason);

// flock(), waiting at most that long for another program that holds the lock.
bool LockWaiting(int fd, int operation, std::chrono::milliseconds wait, QString* reason);

}  // namespace qx::ini
