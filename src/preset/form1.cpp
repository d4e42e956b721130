#include "preset/form1.h"

#include "preset/standard_tools.h"
#include "profile/report.h"

namespace qx {
namespace {

// Line feeds alone: the message box breaks its lines at them.
const QString kQuestion = QStringLiteral("｢QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ｣で、｢95標準ﾂｰﾙ｣を") + u'\n' +
                          QStringLiteral("使用できるように初期設定を行います。") + u'\n' + u'\n' +
                          QStringLiteral("よろしいですか？");
const QString kDone = QStringLiteral("初期設定が終了しました。");

}  // namespace

Form1::Form1(Platform& platform) : DrawnWindow(platform, Areas{}) {}

QString Form1::ProfileFile() {
  return platform_.desktop.ProgramFolder() + QStringLiteral("/Gp.ini");
}

bool Form1::OnLoad() {
  form_->SetBorderStyle(BorderStyle::None);
  form_->SetShowInTaskbar(false);
  SetUpStandardTools();
  // The program is over: the window never opens.
  return false;
}

void Form1::SetUpStandardTools() {
  const QString windowsFolder = platform_.desktop.WindowsFolder().trimmed();
  Dialogs& dialogs = platform_.dialogs;
  if (dialogs.MsgBox(kQuestion, kMbYesNoQuestion, kMessageTitle) != kAnswerYes) return;
  const IniResult result = WriteStandardTools(windowsFolder, ProfileFile());
  if (!result.ok) {
    // Told instead of the completion: the group is not what it should be.
    ReportIniFailure(dialogs, result);
    failed_ = true;
    return;
  }
  dialogs.MsgBox(kDone, kMbOk, kMessageTitle);
}

}  // namespace qx
