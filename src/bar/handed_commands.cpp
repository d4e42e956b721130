// What the bar does with a command a second start of the program handed
// over (qxbar --show, --find, --page-list).
#include "bar/frm_gp.h"

namespace qx {

void FrmGp::CarryOut(BarCommand command) {
  switch (command) {
    case BarCommand::kShow:
      ComeBack();
      return;
    case BarCommand::kFind:
      OpenFind();
      return;
    case BarCommand::kPageList:
      OpenHandedPageList();
      return;
  }
}

// The page list is modal: while the column or another modal window is open
// the bar takes no press, and it takes this command no more than a click.
void FrmGp::OpenHandedPageList() {
  if (state_.gAppOpen || modalOpen_ > 0 || mBusy) {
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

}  // namespace qx
