// The hover tips: what lies under the pointer, named in the tip window under
// the bar.
#include "bar/frm_gp.h"
#include "drawing/bar_cells.h"

namespace qx {
namespace {

// The help texts of the command cells; empty past the last cell.
QString CommandTipText(int tipArea) {
  const QChar lf(QLatin1Char('\n'));
  switch (tipArea) {
    case 31:
      return QStringLiteral("左ｸﾘｯｸ:ﾍﾟｰｼﾞ登録･ｼﾞｬﾝﾌﾟ") + lf +
             QStringLiteral("右ｸﾘｯｸ:ｸﾞﾙｰﾌﾟ位置移動");
    case 32:
      return QStringLiteral("95標準ﾂｰﾙ");
    case 33:
      return QStringLiteral("左ｸﾘｯｸ:ｴｸｽﾌﾟﾛｰﾗ") + lf + QStringLiteral("右ｸﾘｯｸ:専用ﾌｧｲﾗ");
    case 34:
      return QStringLiteral("ページ切替");
    case 35:
      return QStringLiteral("左ｸﾘｯｸ:ＱＸ終了") + lf + QStringLiteral("右ｸﾘｯｸ:Windows終了画面");
    case kTipAreaSwitches:
      return QStringLiteral("左ｸﾘｯｸ:常に手前表示切替") + lf +
             QStringLiteral("右ｸﾘｯｸ:左端で(非)表示OnOff");
    default:
      return {};
  }
}

}  // namespace

void FrmGp::MouseMove(const MouseEvent& move) {
  // Tip areas go by x alone, one per 18 pixels from x = 0: x = 18 is the
  // second although the pixel belongs to the first cell.
  int tipArea = move.x / kBarCell + 1;
  if (tipArea < 1) return;
  if (tipArea == 35 && move.y > 10) tipArea = kTipAreaSwitches;
  if (tipArea == state_.gTipArea) return;
  state_.gTipArea = tipArea;
  if (tipArea <= 30) {
    const QString& name = state_.gGroupNames[static_cast<size_t>(tipArea)];
    if (name.isEmpty()) {
      CloseTip();
      return;
    }
    ShowBarTip(tipArea, name);
    return;
  }
  const QString text = CommandTipText(tipArea);
  if (text.isEmpty()) {
    // The last two pixels of the bar.
    state_.gTipArea = 0;
    CloseTip();
    return;
  }
  ShowBarTip(tipArea == kTipAreaSwitches ? 35 : tipArea, text);
}

// The tip starts at the middle of its cell, 10 pixels below the bar, and is
// 3 pixels wider and higher than its text; near the right edge of the screen
// it is moved left to end one pixel inside. The bar's place is where the
// window system keeps it.
void FrmGp::ShowBarTip(int tipArea, const QString& text) {
  const int twipsX = state_.gTwipsX;
  const int twipsY = state_.gTwipsY;
  tip_.SetUp();
  const int width = (tip_.TextWidth(text) + 3) * twipsX;
  const int height = (tip_.TextHeight(text) + 3) * twipsY;
  // The right edge of the screen the bar is on.
  const int screenRight = platform_.screen.PrimaryGeometry().Right() * twipsX;
  int left = form_->Left() + (kBarCell * tipArea - 9) * twipsX;
  if (left + width > screenRight) left = screenRight - width - twipsX;
  const int top = form_->Top() + form_->Height() + 10 * twipsY;
  tip_.Place(left, top, width, height);
  tip_.Write(0, 0, text);
  tip_.ShowTopmost();
}

void FrmGp::CloseTip() { tip_.Close(); }

}  // namespace qx
