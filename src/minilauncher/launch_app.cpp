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

void LaunchApp(Platform& platform, const SharedState& state, int row,
               const std::function<void()>& beforeMessage) {
  const auto r = static_cast<size_t>(row);
  const QString& executable = state.gExeNames[r];
  const QString& folder = state.gWorkDirs[r];
  Shell& shell = platform.shell;
  const auto fail = [&](const QString& description) {
    if (beforeMessage) beforeMessage();
    ShowFailure(platform.dialogs, description);
  };

  const StartPlan plan = shell.PlanStart(executable, folder);
  if (!plan.obstacle.isEmpty()) {
    fail(plan.obstacle);
    return;
  }
  // A folder that cannot be entered is reported, and the start still tried.
  if (!folder.isEmpty() && !plan.ownFolder) {
    QString error;
    if (!shell.ChangeFolder(folder, &error)) fail(error);
  }

  const int result = shell.Open(executable, folder);
  if (result == kShellFileNotFound) {
    // A program followed by its arguments is no file: start it as a command line.
    QString error;
    if (!shell.StartCommandLine(executable, &error)) fail(error);
    return;
  }
  if (result > 32) return;
  fail(LaunchFailureText(result));
}

}  // namespace qx
