// The app list tip: while the pointer is over the rows, the titles of the
// five apps on show stand beside the column, each at the height of its row.
#include "drawing/button_tip.h"
#include "minilauncher/form_app.h"

namespace qx {
namespace {

inline constexpr int kRowsTop = 20;
inline constexpr int kRowsBottom = 107;
inline constexpr int kAppTipHeight = 108;
inline constexpr Colour kRuleBlue = 0xFF0000;

}  // namespace

void FormApp::MouseMove(const MouseEvent& move) {
  if (move.y < kRowsTop || move.y > kRowsBottom) {
    CloseTip();
    return;
  }
  if (tip == nullptr) return;
  const int twipsX = state_.gTwipsX;
  const int twipsY = state_.gTwipsY;
  // Which five of the group: ﾍﾟｰｼﾞ1 for apps 1 to 5, ﾍﾟｰｼﾞ2 for 6 to 10.
  const QString head = QStringLiteral("ﾍﾟｰｼﾞ") + QString::number(state_.gAppTop / 5 + 1);
  QString measure;
  for (int row = 1; row <= kMiniLauncherRows; ++row) {
    measure += state_.gAppNames[static_cast<size_t>(row)] + QLatin1Char('\n');
  }
  measure += head;

  tip->SetUp();
  const int width = (tip->TextWidth(measure) + 5) * twipsX;
  const int height = kAppTipHeight * twipsY;
  const Form& column = *form_;
  const int rightSide = column.Left() + column.Width() + twipsX;
  const int leftSide = column.Left() - width - twipsX;
  // On the left only where the right side would pass the screen's edge and
  // the left side still starts on the screen.
  const ScreenRect screen = platform_.screen.PrimaryGeometry();
  const bool onLeft =
      rightSide + width > screen.Right() * twipsX && leftSide >= screen.left * twipsX;
  tip->Place(onLeft ? leftSide : rightSide, column.Top() + twipsY, width, height);
  tip->Write(0, 2, head);
  for (int row = 1; row <= kMiniLauncherRows; ++row) {
    tip->Write(0, 18 * row, state_.gAppNames[static_cast<size_t>(row)]);
  }
  tip->Rule(16, kRuleBlue);
  tip->ShowTopmost();
}

}  // namespace qx
