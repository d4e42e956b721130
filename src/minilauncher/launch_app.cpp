/*
 * Starts the app of one row through the shell and reports failures in message boxes. LaunchApp
 * asks PlanStart first, then may change the current folder, then opens the file, and falls back to
 * a command line when no such file is found. ShowFailure puts a general text in place of an empty
 * description.
 */
#include "minilauncher/launch_app.h"

namespace qx {
namespace {

void ShowFailure(Dialogs& dialogs, const QString& description) {
  dialogs.MsgBox(description.isEmpty() ? QStringLiteral("原因不明のエラー") : description, kMbStop,
                 kMessageTitle);
}

}  // namespace

QString LaunchFailureText(int result) {
  switch (result) {
    case kShellDamaged:
      return QStringLiteral("ｼｽﾃﾑﾒﾓﾘ不足,またはﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙが破壊されています");
    case kShellPathNotFound:
      return QStringLiteral("パスが無効です");
    case kShellAccessDenied:
      return QStringLiteral("共有ｴﾗｰまたはﾌﾟﾛﾃｸｼｮﾝｴﾗｰ");
    case kShellNoAssociation:
      return QStringLiteral("関連付けされていません");
    default:
      return QStringLiteral("ｴﾗｰｺｰﾄﾞ=") + QString::number(result);
  }
}

void LaunchApp(Platform& platform, const SharedState& state, int row) {
  const auto r = static_cast<size_t>(row);
  const QString& executable = state.gExeNames[r];
  const QString& folder = state.gWorkDirs[r];
  Shell& shell = platform.shell;

  // Planned before the folder changes, so a start refused here leaves the current folder as it
  // was.
  const StartPlan plan = shell.PlanStart(executable, folder);
  if (!plan.obstacle.isEmpty()) {
    ShowFailure(platform.dialogs, plan.obstacle);
    return;
  }
  // A folder that cannot be entered is reported, and the start still tried.
  if (!folder.isEmpty() && !plan.ownFolder) {
    QString error;
    if (!shell.ChangeFolder(folder, &error)) ShowFailure(platform.dialogs, error);
  }

  const int result = shell.Open(executable, folder);
  if (result == kShellFileNotFound) {
    // A program followed by its arguments is no file: start it as a command line.
    QString error;
    if (!shell.StartCommandLine(executable, &error)) ShowFailure(platform.dialogs, error);
    return;
  }
  // Above 32 is success. File-not-found has already returned, so LaunchFailureText gets only the
  // other codes.
  if (result > 32) return;
  ShowFailure(platform.dialogs, LaunchFailureText(result));
}

}  // namespace qx
