#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace qx {

// What tells one version of a file from another: a file replaced, rewritten
// or touched differs in at least one of these.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The identity of a regular file (symbolic links followed); nothing for a
// missing file, a folder or a device.
std::optional<FileIdentity> IdentityOfFile(const QString& path);

// The identity of whatever the path names, a folder included.
std::optional<FileIdentity> IdentityOfPath(const QString& path);

struct FileBytes {
  QByteArray bytes;
  FileIdentity identity;
};

// The first at most `limit` bytes of a regular file, and the identity of the
// file they were read from. Opening never waits (a pipe or device is refused
// before it is read). Nothing when the file cannot be read or is larger
// than maxSize.
std::optional<FileBytes> ReadRegularFile(const QString& path, qint64 maxSize, qint64 limit = -1);

}  // namespace qx
