// What the bar does with a command a second start of the program handed
// over (qxbar --show).
#include "bar/frm_gp.h"

namespace qx {

void FrmGp::CarryOut(BarCommand command) {
  switch (command) {
    case BarCommand::kShow:
      ComeBack();
      return;
  }
}

void FrmGp::ComeBack() {
  form_->SetTopmost(true);
  if (state_.gUpDown == QStringLiteral("B")) form_->SetTopmost(false);
}

}  // namespace qx
