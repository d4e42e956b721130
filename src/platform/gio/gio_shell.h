#pragma once

#include "platform/linux/windows_paths.h"
#include "platform/shell.h"

namespace qx {

// Starting files the way the desktop shell would, through GIO.
// A Windows 95 accessory of the standard tools that is no file here starts
// the installed program that does its job; Windows paths are resolved
// through the user's Wine prefix, and Windows programs start through Wine.
class GioShell : public Shell {
 public:
  GioShell();

  // The help page, which stands in for the Windows welcome program.
  void SetHelpPage(const QString& helpPage) { helpPage_ = helpPage; }
  // Where Windows paths lead; by default the user's prefix alone.
  void SetWinePrefix(WinePrefixSource prefix) { prefix_ = std::move(prefix); }

  StartPlan PlanStart(const QString& file, const QString& workDir) override;
  int Open(const QString& file, const QString& workDir) override;
  bool StartCommandLine(const QString& commandLine, QString* error) override;
  bool ChangeFolder(const QString& folder, QString* error) override;
  bool StartFileManager(QString* error) override;

 private:
  QString helpPage_;
  WinePrefixSource prefix_;
};

}  // namespace qx
