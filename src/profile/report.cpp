/*
 * Tells the user why a profile write failed, falling back to the whole error when no file is
 * named.
 */
#include "profile/report.h"

namespace qx {

void ReportIniFailure(Dialogs& dialogs, const IniResult& result) {
  if (result.ok) return;
  QString text = QStringLiteral("設定ファイルに書き込めませんでした。\n");
  if (result.file.isEmpty()) {
    text += result.error;
  } else {
    text += result.file + u'\n' + result.reason;
  }
  dialogs.MsgBox(text, kMbStop, kMessageTitle);
}

}  // namespace qx
