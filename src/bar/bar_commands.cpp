// What each area of the bar does on its release.
#include "bar/frm_gp.h"
#include "groupsettings/frm_gp_settei.h"
#include "pagelist/frm_page.h"
#include "profile/report.h"
#include "profile/schema.h"
#include "shutdown/frm_win_end.h"
#include "swap/frm_kokan.h"

namespace qx {

bool FrmGp::RefusesPress() {
  if (state_.gAppOpen) {
    platform_.dialogs.Beep();
    return true;
  }
  return mBusy;
}

// A click on the bar while the column is open gives the bar the keyboard;
// the column's keys (Escape, the highlight, Enter) work there all the same.
void FrmGp::KeyDown(int keyCode, int shift) {
  if (keyCode == kKeyF1) {
    OpenHelp();
  } else if (miniLauncher_ && miniLauncher_->IsLoaded()) {
    miniLauncher_->KeyDown(keyCode, shift);
  }
}

void FrmGp::AreaReleased(int area, const MouseEvent& release) {
  // The windows the areas open read and redraw the cells as they are shown.
  DrawIconsLeftOpen();
  const bool left = release.button == kLeftButton;
  if (area >= 1 && area <= 30) {
    const bool named = !state_.gGroupNames[area].isEmpty();
    if (left && named) {
      OpenMiniLauncher(QString::number(GroupNumber(state_.gPage, area)));
    } else {
      OpenGroupSettings();
    }
    return;
  }
  switch (area) {
    case 31:
      left ? OpenPageList() : OpenGroupSwap();
      break;
    case 32:
      OpenMiniLauncher(QStringLiteral("Tool"));
      break;
    case 33:
      left ? StartExplorer() : OpenFiler();
      break;
    case 34:
      PrevPage();
      break;
    case 35:
      NextPage();
      break;
    case 36:
      left ? EndBar() : OpenShutdownPanel();
      break;
    case 37:
      left ? SwitchStayOnTop() : SwitchEdgeHiding();
      break;
    default:
      break;
  }
}

void FrmGp::OpenMiniLauncher(const QString& tool) {
  state_.gTool = tool;
  if (!miniLauncher_ || !miniLauncher_->IsLoaded()) {
    miniLauncher_ = std::make_unique<FormApp>(platform_, state_, *form_);
    miniLauncher_->tip = &tip_;
    miniLauncher_->closeTip = [this] { CloseTip(); };
    miniLauncher_->Load();
  }
  miniLauncher_->Window().SetTopmost(true);
}

void FrmGp::OpenGroupSettings() {
  const QString section = GroupSection(GroupNumber(state_.gPage, state_.gGroupHit));
  state_.gIconName = ReadIni(section, kIconName, state_.gGpIni);
  state_.gIconNo = IniWholeNumber(ReadIni(section, kIconNo, state_.gGpIni));
  CloseTip();
  FrmGpSettei dialog(platform_, state_, *form_);
  ++modalOpen_;
  dialog.ShowModal();
  --modalOpen_;
}

// The list hands a jump back through gPage alone; the bar redraws only when
// the page changed.
void FrmGp::OpenPageList() {
  CloseTip();
  const int shownPage = state_.gPage;
  FrmPage list(platform_, state_, *form_);
  ++modalOpen_;
  list.ShowModal();
  --modalOpen_;
  if (state_.gPage != shownPage) ShowJumpedPage(shownPage);
}

void FrmGp::OpenGroupSwap() {
  CloseTip();
  FrmKokan dialog(platform_, state_, *form_);
  ++modalOpen_;
  dialog.ShowModal();
  --modalOpen_;
}

void FrmGp::OpenShutdownPanel() {
  CloseTip();
  FrmWinEnd panel(platform_, *form_, [this] { return SaveBarSettings(); });
  ++modalOpen_;
  panel.ShowModal();
  --modalOpen_;
}

void FrmGp::StartExplorer() {
  QString error;
  if (!platform_.shell.StartFileManager(&error)) {
    CloseTip();
    platform_.dialogs.MsgBox(QStringLiteral("ファイルマネージャを起動できませんでした。\n") + error,
                             kMbStop, kMessageTitle);
  }
}

void FrmGp::OpenFiler() {
  CloseTip();
  if (!filer_ || !filer_->IsLoaded()) filer_ = std::make_unique<FrmFiler>(platform_, state_);
  filer_->Open();
}

void FrmGp::OpenFind() {
  if (find_ && find_->IsLoaded()) {
    find_->Window().SetTopmost(true);
    find_->Txt().SetFocus();
    return;
  }
  CloseTip();
  find_ = std::make_unique<FrmFind>(platform_, state_, *form_);
  find_->openGroup = [this](const FindEntry& group) { OpenFoundGroup(group); };
  if (find_->Load()) find_->Window().SetTopmost(true);
}

// A group found by its name opens as a click on its cell would: its page
// shown first, then its column under the cell.
void FrmGp::OpenFoundGroup(const FindEntry& group) {
  DrawIconsLeftOpen();
  if (miniLauncher_ && miniLauncher_->IsLoaded()) miniLauncher_->Unload();
  if (group.page != 0 && group.page != state_.gPage) {
    state_.gPage = group.page;
    LoadGroupPage();
  }
  state_.gGroupHit = group.slot;
  OpenMiniLauncher(group.groupKey);
  state_.gGroupHit = 0;
}

void FrmGp::EndBar() {
  ReportFailure(SaveBarSettings());
  platform_.desktop.Quit();
}

void FrmGp::SwitchStayOnTop() {
  state_.gUpDown =
      state_.gUpDown == QStringLiteral("B") ? QStringLiteral("T") : QStringLiteral("B");
  ApplyZOrder();
}

void FrmGp::SwitchEdgeHiding() {
  const bool hiding = state_.gHyoji != QStringLiteral("N");
  state_.gHyoji = hiding ? QStringLiteral("N") : QStringLiteral("F");
  mIndicatorColor = hiding ? kIndicatorEdgeHiding : kIndicatorNoHiding;
  ApplyZOrder();
  if (hiding) WakeTimer();
}

}  // namespace qx
