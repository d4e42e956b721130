/*
 * Carries a window through a single life from New to Loaded to Unloaded and passes its form's
 * events on. Mouse presses and releases go to press_, which finds the area in hits_ and calls back
 * into AreaReleased; F1 opens the help and Escape may unload. Derived windows supply OnLoad and
 * AreaReleased.
 */
#include "drawing/drawn_window.h"

namespace qx {

DrawnWindow::DrawnWindow(Platform& platform, const Areas& areas)
    : platform_(platform),
      form_(platform.desktop.CreateForm(*this)),
      hits_(areas.count),
      press_(
          hits_, form_->Canvas(), areas.pressed ? *areas.pressed : ownPressed_, areas.order,
          [&desktop = platform.desktop] { desktop.DoEvents(); },
          [this](int area) { return RefusesArea(area); }),
      closesOnEscape_(areas.closesOnEscape) {}

DrawnWindow::~DrawnWindow() = default;

bool DrawnWindow::Load() {
  if (life_ != Life::New) return life_ == Life::Loaded;
  // Set before OnLoad runs, so a Load or Show made from inside the handler does not run it a
  // second time. The state is read again at the end because the handler may have unloaded the
  // window.
  life_ = Life::Loaded;
  if (!OnLoad()) life_ = Life::Unloaded;
  return IsLoaded();
}

void DrawnWindow::Show() {
  if (Load()) form_->Show();
}

void DrawnWindow::ShowModal() {
  if (Load()) form_->ShowModal();
}

void DrawnWindow::Unload() { form_->Unload(); }

void DrawnWindow::SetUpPanel(const QString& caption) {
  form_->SetBorderStyle(BorderStyle::None);
  form_->SetShowInTaskbar(false);
  form_->SetCaption(caption);
  form_->SetBackColour(kFaceGrey);
}

void DrawnWindow::Unloaded() {
  // Changed before OnUnload, so the hook already sees IsLoaded as false.
  life_ = Life::Unloaded;
  OnUnload();
}

void DrawnWindow::MouseDown(const MouseEvent& event) {
  if (RefusesPress()) return;
  press_.Press(event.x, event.y);
}

void DrawnWindow::MouseUp(const MouseEvent& event) {
  press_.Release(event.x, event.y, [this, event](int area) {
    // An Escape let through while the release was drawn may have closed it.
    if (IsLoaded()) AreaReleased(area, event);
  });
}

void DrawnWindow::KeyDown(int keyCode, int /*shift*/) {
  if (keyCode == kKeyF1) {
    OpenHelp();
  } else if (closesOnEscape_ && keyCode == kKeyEscape) {
    Unload();
  }
}

void DrawnWindow::OpenHelp() {
  QString error;
  if (!platform_.desktop.ShowHelp(platform_.desktop.HelpFile(), &error)) {
    platform_.dialogs.MsgBox(QStringLiteral("ヘルプを開けませんでした。\n") + error, kMbStop,
                             kMessageTitle);
  }
}

}  // namespace qx
