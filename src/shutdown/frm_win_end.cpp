#include "shutdown/frm_win_end.h"

#include <cstdio>

#include "drawing/bevels.h"
#include "profile/report.h"

namespace qx {
namespace {

constexpr int kWidthTwips = 780;
constexpr int kHeightTwips = 870;

struct PanelButton {
  int y;
  const char16_t* caption;
  Colour colour;
};

// Each 51 × 19 from x = 0; neighbours share their outline row, y = 19 and 38.
constexpr PanelButton kButtons[kWinEndAreas] = {
    {0, u"Win終了", kDarkRed},
    {19, u"再起動", kPurple},
    {38, u"ｷｬﾝｾﾙ", kOlive},
};

}  // namespace

FrmWinEnd::FrmWinEnd(Platform& platform, Form& bar, std::function<IniResult()> saveBarSettings)
    : DrawnWindow(platform, Areas{.count = kWinEndAreas}),
      bar_(bar),
      saveBarSettings_(std::move(saveBarSettings)) {}

FrmWinEnd::~FrmWinEnd() = default;

bool FrmWinEnd::OnLoad() {
  Form& panel = *form_;
  SetUpPanel(QStringLiteral("Windows終了"));
  panel.Move(bar_.Left() + bar_.Width() - kWidthTwips, bar_.Top() + bar_.Height(), kWidthTwips,
             kHeightTwips);
  Surface& face = panel.Canvas();
  face.SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 9, false, false, 128});
  for (int area = 1; area <= kWinEndAreas; ++area) {
    const int y = kButtons[area - 1].y;
    hits_.SetArea(area, 1, y + 1, 50, y + 18);
  }
  for (const PanelButton& b : kButtons) {
    DrawLabelButton(face, 0, b.y, 51, 19, QString::fromUtf16(b.caption), b.colour);
  }
  panel.Refresh();
  return true;
}

void FrmWinEnd::AreaReleased(int area, const MouseEvent& /*release*/) {
  switch (area) {
    case 1:
      EndSession(false);
      break;
    case 2:
      EndSession(true);
      break;
    case 3:
      Unload();
      break;
    default:
      break;
  }
}

// The settings are saved before the request, since the bar ends right after
// it whatever the answer: the session may go down before the bar's own end.
void FrmWinEnd::EndSession(bool restart) {
  ReportIniFailure(platform_.dialogs, saveBarSettings_());
  QString error;
  const bool asked =
      restart ? platform_.session.Reboot(&error) : platform_.session.PowerOff(&error);
  if (!asked) {
    std::fprintf(stderr, "qxbar: %s: %s\n",
                 restart ? "could not restart the machine" : "could not power off the machine",
                 qPrintable(error));
  }
  platform_.desktop.Quit();
  Unload();
}

}  // namespace qx
