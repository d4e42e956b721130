#include "launching/launch_entry.h"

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

bool LaunchEntry(Platform& platform, const QString& executable, const QString& folder,
                 const std::function<void()>& beforeMessage) {
  Shell& shell = platform.shell;
  const auto fail = [&](const QString& description) {
    if (beforeMessage) beforeMessage();
    ShowFailure(platform.dialogs, description);
    return false;
  };

  // What the shell says stops the start is its one message.
  const StartPlan plan = shell.PlanStart(executable, folder);
  if (!plan.obstacle.isEmpty()) return fail(plan.obstacle);
  // A folder that cannot be entered is reported, and the start still tried;
  // a start in a folder of its own does not enter the row's folder.
  if (!folder.isEmpty() && !plan.ownFolder) {
    QString error;
    if (!shell.ChangeFolder(folder, &error)) fail(error);
  }

  const int result = shell.Open(executable, folder);
  if (result == kShellFileNotFound) {
    // A program followed by its arguments is no file: start it as a command line.
    QString error;
    if (shell.StartCommandLine(executable, &error)) return true;
    return fail(error);
  }
  if (result > 32) return true;
  return fail(LaunchFailureText(result));
}

}  // namespace qx
