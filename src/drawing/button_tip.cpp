/*
 * Keeps one tip window, made on demand, and draws text, lines and a frame onto its canvas.
 * Measuring, placing, writing, ruling and showing go through SetUp first, so no caller has to open
 * the window beforehand. Place wipes both the face and the list of written texts, so it has to
 * come before Write and Rule.
 */
#include "drawing/button_tip.h"

#include "platform/cp932.h"

namespace qx {

ButtonTip::ButtonTip(Platform& platform) : platform_(platform) {}

ButtonTip::~ButtonTip() { Close(); }

void ButtonTip::SetUp() {
  if (IsOpen()) return;
  form_ = platform_.desktop.CreateForm(*this);
  Form& tip = *form_;
  tip.SetBorderStyle(BorderStyle::FixedSingle);
  tip.SetShowInTaskbar(false);
  tip.SetCaption(QStringLiteral("QxBar tip"));
  tip.SetBackColour(kTipYellow);
  Surface& face = tip.Canvas();
  face.SetFont(
      FontSpec{.face = QStringLiteral("ＭＳ ゴシック"), .pointSize = 9.75, .charset = 128});
  face.SetTextColour(kBlack);
}

int ButtonTip::TextWidth(const QString& text) {
  SetUp();
  return form_->Canvas().TextWidth(text);
}

int ButtonTip::TextHeight(const QString& text) {
  SetUp();
  return form_->Canvas().TextHeight(text);
}

void ButtonTip::Place(int left, int top, int width, int height) {
  SetUp();
  form_->Move(left, top, width, height);
  Clear();
  written_.clear();
}

void ButtonTip::Clear() {
  Surface& face = form_->Canvas();
  face.Clear(kTipYellow);
  face.Box(0, 0, face.Width() - 1, face.Height() - 1, kBlack);
}

void ButtonTip::Write(int x, int y, const QString& text) {
  SetUp();
  // The added 1 steps over the frame that Clear draws: Write(0, 0, ...) starts at canvas pixel (1,
  // 1). The length is in code page 932 bytes, so two full-width characters count as 4.
  form_->Canvas().TextOut(x + 1, y + 1, text, Cp932ByteCount(text));
  written_ << text;
}

void ButtonTip::Rule(int y, Colour colour) {
  SetUp();
  Surface& face = form_->Canvas();
  face.Line(1, y + 1, face.Width() - 1, y + 1, colour);
}

void ButtonTip::ShowTopmost() {
  SetUp();
  form_->SetTopmost(true);
  if (onShown_) onShown_();
}

void ButtonTip::Close() {
  if (!form_) return;
  // The window is dropped after its unload has run to the end.
  const std::unique_ptr<Form> closing = std::move(form_);
  // form_ is already null here, so a Close called again during the unload returns at once and
  // IsOpen is false.
  closing->Unload();
}

bool ButtonTip::IsOpen() const { return form_ && form_->IsLoaded(); }

}  // namespace qx
