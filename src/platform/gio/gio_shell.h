#pragma once

#include "platform/shell.h"

namespace qx {

// Starting files the way the desktop shell would, through GIO.
class GioShell : public Shell {
 public:
  int Open(const QString& file, const QString& workDir) override;
  bool StartCommandLine(const QString& commandLine, QString* error) override;
  bool ChangeFolder(const QString& folder, QString* error) override;
  bool StartFileManager(QString* error) override;
};

}  // namespace qx
