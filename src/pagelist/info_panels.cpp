// The information panels: a strip under the page list with a short
// reference of the mouse, a note on settings, or the version.
#include "pagelist/info_panels.h"

#include "drawing/bevels.h"
#include "pagelist/frm_page.h"

namespace qx {
namespace {

constexpr Colour kBlue = 0xFF0000;
constexpr Colour kYellow = 0x00FFFF;
constexpr Colour kRed = 0x0000FF;

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kMincho = QStringLiteral("ＭＳ 明朝");

PanelText Text(const QString& text, int bytes, Colour colour, int x, int y) {
  return PanelText{false, {}, text, bytes, colour, x, y};
}

PanelText TextIn(const FontSpec& font, const QString& text, int bytes, Colour colour, int x,
                 int y) {
  return PanelText{true, font, text, bytes, colour, x, y};
}

std::vector<PanelText> Operations() {
  return {
      Text(QStringLiteral("ｸﾞﾙｰﾌﾟ操作"), 10, kBlue, 8, 273),
      Text(QStringLiteral("ﾐﾆﾗﾝﾁｬ操作"), 10, kBlue, 8, 303),
      Text(QStringLiteral("左ｸﾘ[ﾐﾆﾗﾝﾁｬ表示],右ｸﾘ[ｸﾞﾙｰﾌﾟ設定]"), 33, kBlack, 9, 288),
      Text(QStringLiteral("左ｸﾘ[ｱﾌﾟﾘ起動],  右ｸﾘ[ｱﾌﾟﾘ設定]"), 31, kBlack, 9, 318),
  };
}

std::vector<PanelText> Settings() {
  const QString first = QStringLiteral("このバージョンでは");
  const QString second = QStringLiteral("設定項目はありません。m(_ _)m");
  return {
      Text(first, 18, kWhite, 22, 285),
      Text(second, 29, kWhite, 22, 305),
      Text(first, 18, kBlack, 23, 286),
      Text(second, 29, kBlack, 23, 306),
  };
}

// A shadow three pixels lower right of a highlight, then the face one pixel
// lower right of the highlight.
std::vector<PanelText> Version() {
  const QString logo = QStringLiteral("QX");
  const QString version = QStringLiteral("   ﾎﾟﾘﾈｯｸｽﾀｰﾙ Version.1.11");
  // Words at the right, blanks at the left.
  const QString year = QStringLiteral("Copyright (C) 2026").rightJustified(26);
  const QString project = QStringLiteral("QxBar project").rightJustified(26);
  return {
      TextIn(FontSpec{kMincho, 20, true, false, 128}, logo, 2, kBlack, 9, 274),
      Text(logo, 2, kWhite, 6, 271),
      Text(logo, 2, kYellow, 7, 272),
      TextIn(FontSpec{kGothic, 12, false, false, 128}, version, 26, kBlack, 18, 283),
      Text(version, 26, kWhite, 15, 280),
      Text(version, 26, kRed, 16, 281),
      TextIn(FontSpec{kGothic, 10, false, false, 128}, year, 26, kShadow, 45, 303),
      Text(project, 26, kShadow, 45, 318),
      Text(year, 26, kWhite, 42, 300),
      Text(project, 26, kWhite, 42, 315),
      Text(year, 26, kBlue, 43, 301),
      Text(project, 26, kBlack, 43, 316),
  };
}

}  // namespace

std::vector<PanelText> InfoPanelTexts(int kind) {
  switch (kind) {
    case 1:
      return Operations();
    case 2:
      return Settings();
    case 3:
      return Version();
    default:
      return {};
  }
}

void FrmPage::DrawInfoPanel(int kind) {
  Surface& face = form_->Canvas();
  // The panels borrow the list's font and give it back as it was, so that
  // rows drawn later look as before.
  const FontSpec listFont = face.Font();
  form_->Move(form_->Left(), form_->Top(), form_->Width(), kPageListPanelHeightTwips);
  DrawStrip();
  if (kind == 1 || kind == 2) {
    FontSpec panelFont = listFont;
    panelFont.pointSize = 10;
    face.SetFont(panelFont);
  }
  DrawPanelTexts(kind);
  form_->Refresh();
  face.SetFont(listFont);
}

// A raised strip with a groove inside; filling it first wipes any panel
// drawn before.
void FrmPage::DrawStrip() {
  Surface& face = form_->Canvas();
  face.FilledBox(0, 267, 238, 337, kFaceGrey);
  face.Box(0, 267, 238, 337, kBlack);
  face.Line(1, 268, 237, 268, kWhite);
  face.Line(1, 268, 1, 336, kWhite);
  face.Line(237, 336, 237, 268, kShadow);
  face.Line(237, 336, 1, 336, kShadow);
  face.Line(3, 270, 3, 334, kShadow);
  face.Line(3, 270, 235, 270, kShadow);
  face.Line(235, 334, 3, 334, kWhite);
  face.Line(235, 334, 235, 270, kWhite);
}

void FrmPage::DrawPanelTexts(int kind) {
  Surface& face = form_->Canvas();
  for (const PanelText& t : InfoPanelTexts(kind)) {
    if (t.changesFont) face.SetFont(t.font);
    face.SetTextColour(t.colour);
    face.TextOut(t.x, t.y, t.text, t.bytes);
  }
}

}  // namespace qx
