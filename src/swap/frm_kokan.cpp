#include "swap/frm_kokan.h"

#include "drawing/bevels.h"

namespace qx {
namespace {

constexpr int kWidthTwips = 2925;
constexpr int kHeightTwips = 1470;

struct EmbossedText {
  int x, y;
  const char16_t* text;
  int bytes;
  Colour colour;
};

// The blanks of the first two leave room for the first field and for the
// "交換" button, so that the panel reads as one sentence.
constexpr EmbossedText kTexts[] = {
    {8, 12, u"ｸﾞﾙｰﾌﾟNo      と", 16, kBlack},
    {106, 34, u"を      する", 12, kBlack},
    {17, 61, u"(ｸﾞﾙｰﾌﾟNoはｸﾞﾙｰﾌﾟ設定の", 23, kPurple},
    {25, 75, u"ﾀｲﾄﾙに表示されています)", 23, kPurple},
};

}  // namespace

FrmKokan::FrmKokan(Platform& platform, SharedState& state, Form& bar)
    : DrawnWindow(platform, Areas{.count = kKokanAreas}), state_(state), bar_(bar) {}

FrmKokan::~FrmKokan() = default;

bool FrmKokan::OnLoad() {
  Form& panel = *form_;
  SetUpPanel(QStringLiteral("グループ交換"));
  panel.SetKeyPreview(true);
  // The fields take the window's font, so the font comes first.
  panel.Canvas().SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 9.75, false, false, 128});
  // Hangs under the bar, right edges in line.
  panel.Move(bar_.Left() + bar_.Width() - kWidthTwips, bar_.Top() + bar_.Height(), kWidthTwips,
             kHeightTwips);
  txt_[0] = &panel.AddTextBox(68, 8, 37, 19);
  txt_[1] = &panel.AddTextBox(68, 30, 37, 19);
  for (TextBox* field : txt_) field->SetNumberEntry(kSwapFieldDigits);

  DrawFrame();
  DrawTexts();
  hits_.SetArea(1, 123, 31, 158, 50);
  hits_.SetArea(2, 176, 7, 186, 17);
  Surface& face = panel.Canvas();
  DrawLabelButton(face, 122, 30, 37, 21, QStringLiteral("交換"), kDarkBlue);
  FontSpec small = face.Font();
  small.pointSize = 9;
  face.SetFont(small);
  DrawLabelButton(face, 175, 6, 12, 12, QStringLiteral("×"), kBlack);
  panel.Refresh();
  txt_[0]->SetFocus();
  return true;
}

void FrmKokan::DrawFrame() {
  Surface& face = form_->Canvas();
  DrawPanelFrame(face);
}

// Every white pass first, then the coloured ones, so that no white pass
// lies over a neighbouring line's colour.
void FrmKokan::DrawTexts() {
  Surface& face = form_->Canvas();
  face.SetTextColour(kWhite);
  for (const EmbossedText& t : kTexts) {
    face.TextOut(t.x, t.y, QString::fromUtf16(t.text), t.bytes);
  }
  for (const EmbossedText& t : kTexts) {
    face.SetTextColour(t.colour);
    face.TextOut(t.x + 1, t.y + 1, QString::fromUtf16(t.text), t.bytes);
  }
}

void FrmKokan::AreaReleased(int area, const MouseEvent& /*release*/) {
  if (area == 1) {
    SwapGroups();
  } else if (area == 2) {
    Unload();
  }
}

void FrmKokan::KeyDown(int keyCode, int shift) {
  if (keyCode == kKeyReturn) {
    if (txt_[0]->HasFocus()) {
      txt_[1]->SetFocus();
    } else if (txt_[1]->HasFocus()) {
      SwapGroups();
    }
    return;
  }
  DrawnWindow::KeyDown(keyCode, shift);
}

}  // namespace qx
