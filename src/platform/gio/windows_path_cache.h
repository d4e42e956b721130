#pragma once

#include <QHash>
#include <QString>
#include <chrono>

#include "platform/gio/icon_folder_watch.h"
#include "platform/linux/windows_paths.h"

namespace qx {

// Windows paths resolved before, kept while none of the folders whose
// entries decided them changes. The kernel watches those folders, so that a
// page of Windows paths costs about what a page of Linux paths does, and a
// drive mapped, a prefix made or a file renamed counts within kRecheck.
class WindowsPathCache {
 public:
  // The kernel's queue of changes is read at most this often: a page of
  // icons is drawn within it, a user's next click comes after it.
  static constexpr auto kRecheck = std::chrono::milliseconds(250);

  explicit WindowsPathCache(WinePrefixSource prefix) : prefix_(std::move(prefix)) {}

  // Where paths lead from now on; everything kept is dropped.
  void SetPrefix(WinePrefixSource prefix);

  // ResolveWindowsPath of the value with the prefix of the moment.
  ResolvedPath Resolve(const QString& value);

 private:
  void DropAll();
  void TakeChanges();

  WinePrefixSource prefix_;
  FolderWatch watch_;
  QHash<QString, ResolvedPath> kept_;
  std::chrono::steady_clock::time_point taken_;
};

}  // namespace qx
