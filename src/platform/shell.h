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

// What the shell tells before a start is tried.
struct StartPlan {
  // The one message that stops the start before it is tried (a Windows
  // drive without a mapping, a Windows program without Wine); empty when
  // nothing does.
  QString obstacle;
  // The start does not enter the working folder: a stand-in program or a
  // desktop entry starts in the home folder or the entry's own.
  bool ownFolder = false;
};

// Starting things on the desktop. Failures come back as a clear description.
// Files and folders may be stored Windows paths; the shell resolves them
// each time it uses them.
class Shell {
 public:
  virtual ~Shell() = default;

  // How the file would be started in the working folder.
  virtual StartPlan PlanStart(const QString& file, const QString& workDir) {
    (void)file;
    (void)workDir;
    return {};
  }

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
