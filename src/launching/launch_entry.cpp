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

bool LaunchEntry(Platform& platform, const QString& executable, const QString& folder) {
  Shell& shell = platform.shell;

  // A folder that cannot be entered is reported, and the start still tried.
  if (!folder.isEmpty()) {
    QString error;
    if (!shell.ChangeFolder(folder, &error)) ShowFailure(platform.dialogs, error);
  }

  const int result = shell.Open(executable, folder);
  if (result == kShellFileNotFound) {
    // A program followed by its arguments is no file: start it as a command line.
    QString error;
    if (shell.StartCommandLine(executable, &error)) return true;
    ShowFailure(platform.dialogs, error);
    return false;
  }
  if (result > 32) return true;
  ShowFailure(platform.dialogs, LaunchFailureText(result));
  return false;
}

}  // namespace qx
