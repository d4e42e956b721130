#pragma once

// Test doubles of the platform services that would reach outside a test.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace qx {

struct ShownMessage {
  QString text;
  int style = 0;
  QString title;
};

// Records every message box and beep; answers from a script (default OK or Yes).
class FakeDialogs : public Dialogs {
 public:
  int MsgBox(const QString& text, int style, const QString& title) override;
  void Beep() override { ++beeps; }
  bool GetOpenFileName(OpenFileRecord& record, Form* owner) override;

  std::vector<ShownMessage> messages;
  std::deque<int> answers;  // next answers of message boxes
  int beeps = 0;
  // The file chooser: the next chosen paths; an empty entry or an empty
  // queue is a cancel. Each call's record is kept as it was asked.
  std::deque<QString> chosenPaths;
  std::vector<OpenFileRecord> chooserCalls;
  // Runs while a message box is "open", e.g. to check the state behind it.
  std::function<void(const ShownMessage&)> onMessage;
};

struct ShellCall {
  QString what;  // "open", "command", "cd", "filemanager"
  QString target;
  QString workDir;
};

// Records what it was asked to start and answers with chosen results.
class FakeShell : public Shell {
 public:
  StartPlan PlanStart(const QString&, const QString&) override { return plan; }
  int Open(const QString& file, const QString& workDir) override;
  bool StartCommandLine(const QString& commandLine, QString* error) override;
  bool ChangeFolder(const QString& folder, QString* error) override;
  bool StartFileManager(QString* error) override;

  std::vector<ShellCall> calls;
  StartPlan plan;               // what every PlanStart answers
  std::deque<int> openResults;  // default kShellOk
  std::optional<QString> commandError;
  std::optional<QString> folderError;
  std::optional<QString> fileManagerError;
  QString currentFolder;
};

// Records power-off and restart requests; never ends anything.
class FakeSession : public Session {
 public:
  bool PowerOff(QString* error) override;
  bool Reboot(QString* error) override;
  QStringList requests;
  std::optional<QString> failure;
};

// Screen facts chosen by the test: 1024 × 768 at 15 twips a pixel, 65536 colours.
class FakeScreen : public Screen {
 public:
  int WidthTwips() override { return widthPixels * twipsX; }
  int HeightTwips() override { return heightPixels * twipsY; }
  int TwipsPerPixelX() override { return twipsX; }
  int TwipsPerPixelY() override { return twipsY; }
  long long ColourCount() override { return colours; }
  ScreenPoint CursorPos() override { return cursor; }
  bool CursorPosIsCurrent() override { return cursorCurrent; }

  int widthPixels = 1024;
  int heightPixels = 768;
  int twipsX = 15;
  int twipsY = 15;
  long long colours = 65536;
  ScreenPoint cursor;
  bool cursorCurrent = true;
};

// Icons by file name, set by the test; the associated program by file name.
class FakeIconSource : public IconSource {
 public:
  std::optional<PixelImage> SmallIcon(const QString& file, int index) override;
  std::optional<QString> FindExecutable(const QString& file) override;
  void PutOffInstalledApps(bool putOff) override { appsPutOff = putOff; }
  int LeftOpen() const override { return leftOpen; }

  std::map<std::pair<QString, int>, PixelImage> iconsByFileAndIndex;
  // Files whose icon needs the installed applications.
  QStringList needApps;
  bool appsPutOff = false;
  int leftOpen = 0;
  std::map<QString, QString> programs;
  QStringList asked;
  // Runs at every lookup, e.g. to send an event in the middle of a page load.
  std::function<void()> onAsk;
};

// A solid 16 × 16 icon of one colour (&HBBGGRR), for tests.
PixelImage SolidIcon(Colour colour);

}  // namespace qx
