#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace qx {

// The installed applications (desktop entries in the XDG applications
// folders, as GIO knows them) by the program that their Exec or TryExec
// runs. Built at the first question and again only after GIO reports a
// change, which it delivers through the event loop of the thread that made
// the table.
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
  // The desktop entry file of the application with this desktop id
  // ("chromium.desktop"), as the desktop's precedence picks it.
  std::optional<QString> EntryWithId(const QString& desktopId);
  // How many changes of the installed applications or of their default
  // choices GIO has reported so far.
  unsigned Changes() const { return changes_; }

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
  unsigned changes_ = 0;
  QHash<QString, std::vector<App>> appsByProgramName_;
  QHash<QString, QString> entryFilesById_;
};

}  // namespace qx
