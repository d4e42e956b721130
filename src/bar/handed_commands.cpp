// What the bar does with a command a second start of the program handed
// over (qxbar --show, --find, --page-list), and the find window's own keys.
#include "bar/frm_gp.h"
#include "profile/schema.h"

namespace qx {

void FrmGp::CarryOut(BarCommand command) {
  switch (command) {
    case BarCommand::kShow:
      ComeBack();
      return;
    case BarCommand::kFind:
      // A modal window holds the keyboard and the mouse until it closes.
      if (AModalWindowIsOpen()) {
        platform_.dialogs.Beep();
      } else {
        OpenFind();
      }
      return;
    case BarCommand::kPageList:
      OpenHandedPageList();
      return;
  }
}

// The page list is modal: while the column or another modal window is open
// the bar takes no press, and it takes this command no more than a click.
void FrmGp::OpenHandedPageList() {
  if (state_.gAppOpen || AModalWindowIsOpen() || mBusy) {
    platform_.dialogs.Beep();
    return;
  }
  ComeBack();
  OpenPageList();
}

void FrmGp::ComeBack() {
  form_->SetTopmost(true);
  if (state_.gUpDown == QStringLiteral("B")) form_->SetTopmost(false);
}

bool FrmGp::AModalWindowIsOpen() {
  return modalOpen_ > 0 || (miniLauncher_ && miniLauncher_->Settei() != nullptr);
}

// The find window's own keys of [Settei] FindKey, off when empty: keys that
// another program holds are refused with a message, and the bar goes on.
void FrmGp::GrabFindKey() {
  const QString keys = ReadIni(kSettei, kFindKey, state_.gGpIni);
  if (keys.isEmpty()) return;
  QString error;
  findKey_ = platform_.desktop.GrabGlobalKey(
      keys, [this] { OpenFind(); }, &error);
  if (!findKey_) {
    platform_.dialogs.MsgBox(
        QStringLiteral("検索の窓を開くキー「%1」 (Gp.INI の [Settei] FindKey) を使えません: %2")
            .arg(keys, error),
        kMbStop, kMessageTitle);
  }
}

}  // namespace qx
