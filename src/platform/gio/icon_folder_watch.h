#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qx {

// The theme folders an icon lookup has looked into, watched by the kernel:
// a change is queued by the kernel and taken when the lookup asks, so a
// bar that sat idle checks nothing folder by folder at its next page, and
// nothing wakes it meanwhile. A folder that cannot be watched (no inotify,
// the user's watches used up, a missing folder) is reported as such and
// the caller looks at it itself.
class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Watches the folder for entries added, removed or renamed, for changes of
  // its own attributes, and for itself being removed or moved; `reported`
  // is what TakeChanges gives for a change of it. Also watches the folders
  // in between `root` (exclusive, a folder the caller checks itself) and it,
  // whose renaming would put another folder at the path. False when it
  // cannot be watched; nothing is then watched for it.
  bool Add(const QString& folder, const QString& root);

  // The folders reported changed since the last call, each once; `all` is
  // set when the kernel dropped events or the queue could not be read, so
  // that any folder may have changed.
  QStringList TakeChanges(bool* all);

  // Stops every watch.
  void Clear();

 private:
  int AddOne(const QString& path);
  void Report(int wd, const QString& folder);

  int fd_ = -1;
  QHash<int, QStringList> reported_;  // by watch descriptor
  QSet<QString> added_;               // the folders watched
};

}  // namespace qx
