// The keyboard of the mini launcher: a highlight over the rows, the fives,
// and starting a row as a left click on it would.
#include <algorithm>

#include "drawing/bevels.h"
#include "minilauncher/form_app.h"

namespace qx {
namespace {

constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;

}  // namespace

void FormApp::KeyDown(int keyCode, int shift) {
  DrawnWindow::KeyDown(keyCode, shift);
  // Escape closed it; and a key while a click is under way waits for nothing.
  if (!IsLoaded() || Pressed() != 0) return;
  switch (keyCode) {
    case kKeyUp:
      MoveHighlight(-1);
      break;
    case kKeyDown:
      MoveHighlight(+1);
      break;
    case kKeyPageUp:
      ScrollAppsUp();
      break;
    case kKeyPageDown:
      ScrollAppsDown();
      break;
    case kKeyReturn:
      if (highlightedRow_ != 0) StartRowByKey(highlightedRow_, shift);
      break;
    default:
      if (keyCode >= '1' && keyCode < '1' + kMiniLauncherRows) StartRowByKey(keyCode - '0', shift);
      break;
  }
}

// A click takes over from the keyboard: its row is drawn by the press.
void FormApp::MouseDown(const MouseEvent& event) {
  SetHighlight(0);
  DrawnWindow::MouseDown(event);
}

// The first step down lands on row 1, the first step up on row 5; the
// highlight stops at the ends, and PageUp and PageDown change the five.
void FormApp::MoveHighlight(int step) {
  int row = highlightedRow_ == 0 ? (step > 0 ? 1 : kMiniLauncherRows) : highlightedRow_ + step;
  row = std::clamp(row, 1, kMiniLauncherRows);
  SetHighlight(row);
}

void FormApp::SetHighlight(int row) {
  if (row == highlightedRow_) return;
  Surface& face = form_->Canvas();
  const auto draw = [&](int r, auto bevel) {
    const auto i = static_cast<size_t>(r);
    bevel(face, hits_.HitLeft[i], hits_.HitTop[i], hits_.HitRight[i], hits_.HitBottom[i]);
  };
  if (highlightedRow_ != 0) draw(highlightedRow_, DrawRaised);
  if (row != 0) draw(row, DrawSunken);
  highlightedRow_ = row;
  form_->Refresh();
}

// What a left click on the row does, with the keys' Shift state: gAppHit
// names the row while it acts, as it does for a click.
void FormApp::StartRowByKey(int row, int shift) {
  state_.gAppHit = row;
  RowReleased(row, kLeftButton, shift);
  state_.gAppHit = 0;
}

}  // namespace qx
