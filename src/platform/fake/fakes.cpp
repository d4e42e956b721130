/*
 * Scripted platform services for tests: fields set beforehand decide the answers, and the calls
 * that show, start or end something are logged before the outcome is chosen, so refused ones are
 * on record too. Queued answers are used up from the front, one a call, while a set error stays in
 * force until the test clears it.
 */
#include "platform/fake/fakes.h"

namespace qx {

int FakeDialogs::MsgBox(const QString& text, int style, const QString& title) {
  messages.push_back({text, style, title});
  // Runs before the queue is read, so the hook can still supply this box's answer.
  if (onMessage) onMessage(messages.back());
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The low three bits pick the buttons: 36 & 7 is 4, answered Yes; 16 & 7 is 0, answered OK.
  return (style & 0x7) == 4 ? kAnswerYes : kAnswerOk;
}

bool FakeDialogs::GetOpenFileName(OpenFileRecord& record, Form*) {
  chooserCalls.push_back(record);
  if (chosenPaths.empty()) return false;
  QString path = chosenPaths.front();
  chosenPaths.pop_front();
  // The empty entry is already used up, so a cancel can be scripted between two choices.
  if (path.isEmpty()) return false;
  record.file = path;
  return true;
}

int FakeShell::Open(const QString& file, const QString& workDir) {
  calls.push_back({QStringLiteral("open"), file, workDir});
  if (openResults.empty()) return kShellOk;
  const int result = openResults.front();
  openResults.pop_front();
  return result;
}

bool FakeShell::StartCommandLine(const QString& commandLine, QString* error) {
  calls.push_back({QStringLiteral("command"), commandLine, currentFolder});
  if (commandError) {
    if (error) *error = *commandError;
    return false;
  }
  return true;
}

bool FakeShell::ChangeFolder(const QString& folder, QString* error) {
  calls.push_back({QStringLiteral("cd"), folder, QString()});
  if (folderError) {
    if (error) *error = *folderError;
    return false;
  }
  // Reached only on success: after a refused change, StartCommandLine still logs the former
  // folder.
  currentFolder = folder;
  return true;
}

bool FakeShell::StartFileManager(QString* error) {
  calls.push_back({QStringLiteral("filemanager"), QString(), QString()});
  if (fileManagerError) {
    if (error) *error = *fileManagerError;
    return false;
  }
  return true;
}

bool FakeSession::PowerOff(QString* error) {
  requests << QStringLiteral("poweroff");
  if (failure && error) *error = *failure;
  // A set failure refuses even when its text is empty.
  return !failure;
}

bool FakeSession::Reboot(QString* error) {
  requests << QStringLiteral("reboot");
  if (failure && error) *error = *failure;
  return !failure;
}

std::optional<PixelImage> FakeIconSource::SmallIcon(const QString& file, int index) {
  asked << file;
  // Runs before appsPutOff is read, so the hook can change this lookup's outcome.
  if (onAsk) onAsk();
  if (appsPutOff && needApps.contains(file)) {
    ++leftOpen;
    return std::nullopt;
  }
  const auto found = iconsByFileAndIndex.find({file, index});
  if (found == iconsByFileAndIndex.end()) return std::nullopt;
  return found->second;
}

std::optional<QString> FakeIconSource::FindExecutable(const QString& file) {
  const auto found = programs.find(file);
  if (found == programs.end()) return std::nullopt;
  return found->second;
}

void FakeScreen::ChangeScreens(ScreenRect primary, std::optional<ScreenRect> free) {
  originX = primary.left;
  originY = primary.top;
  widthPixels = primary.width;
  heightPixels = primary.height;
  workArea = free;
  // Called last, so the watcher reads the new geometry.
  if (workAreaWatch) workAreaWatch();
}

PixelImage SolidIcon(Colour colour) {
  PixelImage icon;
  icon.width = 16;
  icon.height = 16;
  const std::uint32_t argb =
      0xFF000000u | (RedOf(colour) << 16) | (GreenOf(colour) << 8) | BlueOf(colour);
  // One value for each of the 16 × 16 pixels, fully opaque.
  icon.argb.assign(256, argb);
  return icon;
}

}  // namespace qx
