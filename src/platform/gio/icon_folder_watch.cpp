#include "platform/gio/icon_folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>
#include <QSet>
#include <cerrno>
#include <vector>

namespace qx {
namespace {

// Entries and attributes of the folder, and the folder itself going away.
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A lookup of many themes looks into a few thousand folders at most; the
// user's other programs need watches too.
constexpr int kMaxWatches = 4096;

}  // namespace

FolderWatch::FolderWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

void FolderWatch::Clear() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  reported_.clear();
  added_.clear();
}

int FolderWatch::AddOne(const QString& path) {
  if (fd_ < 0 || reported_.size() >= kMaxWatches) return -1;
  // The same folder again gives the watch it has.
  return inotify_add_watch(fd_, QFile::encodeName(path).constData(), kFolderEvents);
}

bool FolderWatch::Add(const QString& folder, const QString& root) {
  if (added_.contains(folder)) return true;
  // The folder first: a missing one is not watched at all.
  const int own = AddOne(folder);
  bool watched = own >= 0;
  std::vector<int> between;
  if (watched && folder.startsWith(root + u'/')) {
    for (qsizetype slash = folder.lastIndexOf(u'/'); watched && slash > root.size();
         slash = folder.lastIndexOf(u'/', slash - 1)) {
      const int wd = AddOne(folder.left(slash));
      watched = wd >= 0;
      between.push_back(wd);
    }
  }
  // A watch left behind by a failure reports nothing.
  if (!watched) return false;
  for (int wd : between) Report(wd, folder);
  Report(own, folder);
  added_.insert(folder);
  return true;
}

void FolderWatch::Report(int wd, const QString& folder) {
  QStringList& folders = reported_[wd];
  if (!folders.contains(folder)) folders << folder;
}

QStringList FolderWatch::TakeChanges(bool* all) {
  *all = false;
  QSet<QString> changed;
  alignas(inotify_event) char buffer[16 * 1024];
  while (fd_ >= 0) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) break;  // nothing more queued
    // The queue cannot be read: anything may have changed.
    if (got <= 0) {
      *all = true;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) *all = true;
      const auto reported = reported_.constFind(event->wd);
      if (reported == reported_.constEnd()) continue;
      for (const QString& folder : *reported) changed.insert(folder);
      // The kernel dropped the watch: the folder went away.
      if (event->mask & IN_IGNORED) reported_.remove(event->wd);
    }
  }
  // A changed folder is watched again when it is next looked into: a
  // removed or moved one may be a different folder by then.
  for (const QString& folder : changed) added_.remove(folder);
  if (*all) added_.clear();
  return QStringList(changed.begin(), changed.end());
}

}  // namespace qx
