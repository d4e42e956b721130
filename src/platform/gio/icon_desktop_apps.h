#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

namespace qx {

// The installed applications (desktop entries in the XDG applications
// folders, as GIO knows them) by the program that their Exec or TryExec
// runs. Read again when GIO reports a change, and at least every few seconds
// in case no event loop delivers that report.
class DesktopApps {
 public:
  DesktopApps();
  ~DesktopApps();
  DesktopApps(const DesktopApps&) = delete;
  DesktopApps& operator=(const DesktopApps&) = delete;

  // The desktop entry file of the first application, in the desktop's order
  // of precedence, that runs the program at this path: named by its absolute
  // path, or by a name that the search path turns into it.
  std::optional<QString> EntryRunning(const QString& programPath);

 private:
  struct App {
    QString entryFile;
    QString program;  // as the entry names it
    int precedence = 0;
  };
  static void OnChanged(void* monitor, void* self);
  void Rebuild();

  void* monitor_ = nullptr;
  unsigned long handler_ = 0;
  bool stale_ = true;
  std::chrono::steady_clock::time_point built_;
  QHash<QString, std::vector<App>> appsByProgramName_;
};

}  // namespace qx
