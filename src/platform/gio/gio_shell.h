#pragma once

#include "platform/shell.h"

namespace qx {

// Starting files the way the desktop shell would, through GIO.
// A Windows 95 accessory of the standard tools that is no file here starts
// the installed program that does its job.
class GioShell : public Shell {
 public:
  // The help page, which stands in for the Windows welcome program.
  void SetHelpPage(const QString& helpPage) { helpPage_ = helpPage; }

  int Open(const QString& file, const QString& workDir) override;
  bool StartCommandLine(const QString& commandLine, QString* error) override;
  bool ChangeFolder(const QString& folder, QString* error) override;
  bool StartFileManager(QString* error) override;

 private:
  QString helpPage_;
};

}  // namespace qx
