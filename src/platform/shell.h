#pragma once

#include <QString>

namespace qx {

// Result codes of opening a file by its default action; above 32 is success.
inline constexpr int kShellOk = 42;
inline constexpr int kShellDamaged = 0;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellNoAssociation = 31;

// Starting things on the desktop. Failures come back as a clear description.
class Shell {
 public:
  virtual ~Shell() = default;

  // Opens the file by its default action with the working folder: a folder in
  // the file manager, a program started, a desktop entry launched, a document
  // with the default application of its type. Returns a result code.
  virtual int Open(const QString& file, const QString& workDir) = 0;

  // Starts a command line split by shell quoting rules, without a shell,
  // detached. Returns false and a description when it cannot be started.
  virtual bool StartCommandLine(const QString& commandLine, QString* error) = 0;

  // Makes the folder the current folder of the program.
  virtual bool ChangeFolder(const QString& folder, QString* error) = 0;

  // Starts the desktop's file manager on the home folder.
  virtual bool StartFileManager(QString* error) = 0;
};

}  // namespace qx
