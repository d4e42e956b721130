#pragma once

// The profile file on disk: finding it, reading it whole, the folder lock
// that serialises read-modify-write cycles, the atomic, durable replace,
// and the write in place where a replace is not possible.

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
  QByteArray named;   // the caller's name with the spelling found in its folder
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
// kMaxFileBytes. A FIFO or device in its place never blocks the read. The
// read holds a shared lock of the file, so that a write in place is never
// seen half done; when such a write was cut off, the whole copy of the old
// file that it kept is read instead and *fromCopy is set.
ReadStatus ReadWholeFile(const ProfilePath& where, QByteArray* bytes, FileIdentity* identity,
                         bool* fromCopy, QString* reason);

// How a write changes the file. Replacing it is atomic for every reader;
// it needs a folder that may be written and allows removing names. Where
// only the file may be written (a read-only folder, one that only grows,
// a link into such a folder), it is written in place.
enum class WriteWay { kReplace, kInPlace };

// The way a write can take, or false with the reason when the file may not
// be written at all: a file that exists must be a regular file that may be
// written, a new one needs a folder that may be written. A file or folder
// without any write permission bit counts as read-only even for the
// superuser, who would otherwise ignore the protection.
bool ChooseWriteWay(const ProfilePath& where, WriteWay* way, QString* reason);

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

enum class ReplaceOutcome { kDone, kFailed, kOwnerNotKept };

// Replaces the file with the bytes: a temporary file in the same folder is
// written, given the old file's permissions, owner and group, flushed to
// disk and renamed over the file, and the folder is flushed. A failure at
// any point leaves the old file as it was. When the writer may not give
// the new file the old owner and group, nothing is changed and the result
// says so: the file is then written in place, so that its owner keeps it.
// *written receives the new file's identity.
ReplaceOutcome ReplaceFile(const ProfilePath& where, int folderFd, const QByteArray& bytes,
                           FileIdentity* written, QString* reason);

// Writes the bytes into the file itself (creating it when it does not
// exist), under an exclusive lock of the file. The old bytes are first
// kept whole in a copy, beside the file when its folder allows and else in
// the user's state folder; the copy goes once the new bytes are on disk.
// A write cut off at any moment thus leaves the file or the copy whole,
// and the next read or write goes by the copy. A failure puts the old
// bytes back.
bool RewriteInPlace(const ProfilePath& where, const QByteArray& oldBytes, const QByteArray& bytes,
                    FileIdentity* written, QString* reason);

// Removes the copies that a cut-off write in place left of this file,
// once the file has been replaced by a whole new one.
void RemoveKeptCopies(const ProfilePath& where);

// Removes temporary files that a killed writer left beside this file. Run
// under the folder lock, when no other writer can have one open.
void RemoveStaleTemporaries(const ProfilePath& where);

// Flushes the file and its folder to disk; a missing file has nothing to flush.
bool SyncToDisk(const ProfilePath& where, QString* reason);

}  // namespace qx::ini
