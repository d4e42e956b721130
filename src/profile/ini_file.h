#pragma once

// The profile file on disk: finding it, reading it whole, the folder lock
// that serialises read-modify-write cycles, and the atomic, durable replace.

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>

namespace qx::ini {

// What a cached copy of a file is checked against on every read.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  qint64 mtimeNs = 0;
  qint64 ctimeNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status);

// Nanoseconds of the clock that stamps file times.
qint64 WallClockNs();

// Where a profile file is. The caller's file name is matched in its folder
// without regard to case: the exact spelling when it exists, otherwise the
// first matching name in byte order. Symbolic links are followed to the
// file they name, which is then read and replaced; a link stays a link.
struct ProfilePath {
  QByteArray path;    // the file itself, in the platform's file-name encoding
  QByteArray folder;  // its folder ("." for a bare name)
  QByteArray name;    // its name in that folder
  bool exists = false;
  struct stat status {};  // of the file, when it exists
};

// False with a reason when the name names no file or its links loop.
bool LocateProfile(const QString& file, ProfilePath* where, QString* reason);

enum class ReadStatus { kOk, kMissing, kFailed };

// The whole file, refused when it is not a regular file or is larger than
// kMaxFileBytes. A FIFO or device in its place never blocks the read.
ReadStatus ReadWholeFile(const QByteArray& path, QByteArray* bytes, FileIdentity* identity,
                         QString* reason);

// Whether a write could replace the file: the folder exists and may be
// written, the file (when it exists) is a regular file that may be written.
// A file or folder without any write permission bit counts as read-only
// even for the superuser, since replacing by rename would otherwise ignore
// the protection.
bool CheckWritable(const ProfilePath& where, QString* reason);

// An exclusive flock() on the folder that holds the file, held for one
// read-modify-write cycle. The folder is the one thing that stays put: the
// file is a new inode after every replace and may not exist yet.
class FolderLock {
 public:
  static std::unique_ptr<FolderLock> Acquire(const QByteArray& folder, QString* reason);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  int Descriptor() const { return fd_; }

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

// How long Acquire waits for another program that holds the lock.
std::chrono::milliseconds LockWait();
void SetLockWait(std::chrono::milliseconds wait);

// Replaces the file with the bytes: a temporary file in the same folder is
// written, given the old file's permissions and owner, flushed to disk and
// renamed over the file, and the folder is flushed. A failure at any point
// leaves the old file as it was. *written receives the new file's identity.
bool ReplaceFile(const ProfilePath& where, int folderFd, const QByteArray& bytes,
                 FileIdentity* written, QString* reason);

// Removes temporary files that a killed writer left beside this file. Run
// under the folder lock, when no other writer can have one open.
void RemoveStaleTemporaries(const ProfilePath& where);

// Flushes the file and its folder to disk; a missing file has nothing to flush.
bool SyncToDisk(const ProfilePath& where, QString* reason);

}  // namespace qx::ini
