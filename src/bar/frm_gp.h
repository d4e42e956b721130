#pragma once

#include <memory>
#include <vector>

#include "drawing/button_tip.h"
#include "drawing/drawn_window.h"
#include "filer/frm_filer.h"
#include "minilauncher/form_app.h"
#include "platform/bar_command.h"
#include "profile/ini_store.h"
#include "state/shared_state.h"

namespace qx {

inline constexpr int kBarWidth = 632;
inline constexpr int kBarHeight = 20;
inline constexpr int kBarAreas = 37;
inline constexpr Colour kIndicatorEdgeHiding = 0xC000C0;  // violet: "N"
inline constexpr Colour kIndicatorNoHiding = 0xC0C000;    // teal: "F"
inline constexpr Colour kPageLoadingColour = 0xFFFF80;    // light aqua
// The tip area of the lower half of the last cell, the two switches.
inline constexpr int kTipAreaSwitches = 350;

// The launcher bar: a 632 × 20 strip centred on the top edge of the primary
// screen's work area, following it when a panel or a monitor changes.
// Its end ends the program. Its Load is the program's start-up: false when
// another bar of the same profile folder runs, and the program then ends at
// once, silently.
class FrmGp : public DrawnWindow {
 public:
  FrmGp(Platform& platform, SharedState& state);
  ~FrmGp() override;

  IniResult SaveBarSettings();
  void ApplyZOrder();

  void LoadGroupPage();
  // Draws the icons of the shown page that the page load left open (see
  // IconSource::PutOffInstalledApps); at once before any command of the bar.
  void DrawIconsLeftOpen();
  void DrawPageNumber(Colour background);
  void NextPage();
  void PrevPage();
  void ShowJumpedPage(int previousPage);

  // Opens the mini launcher of group key tool ("35", "Tool") under the cell
  // gGroupHit, topmost.
  void OpenMiniLauncher(const QString& tool);
  // Opens the settings dialog of slot gGroupHit's group; returns when it closed.
  void OpenGroupSettings();
  // Shows the page list modally and then the page it jumped to, if any.
  void OpenPageList();
  // The group swap and the shutdown panel; each returns when it closed.
  void OpenGroupSwap();
  void OpenShutdownPanel();
  // Opens the filer without waiting for it, or brings the open one forward.
  void OpenFiler();
  // The open (or last) filer, null before the first.
  FrmFiler* Filer() { return filer_.get(); }
  // The open (or last) mini launcher, null before the first.
  FormApp* MiniLauncher() { return miniLauncher_.get(); }

  // Carries out what a second start of the program handed over.
  void CarryOut(BarCommand command);
  // Out of edge hiding and raised above all windows once; with stay-on-top
  // off it is then among the normal windows again.
  void ComeBack();

  // The timer's work: edge hiding, and closing the hover tip once the
  // pointer has left the bar.
  void Tick();
  // Closes the hover tip; gTipArea stays, so the tip comes back only on
  // another area.
  void CloseTip();
  // The tip window of the hover tips and the mini launcher's app list.
  ButtonTip& Tip() { return tip_; }

  long long ColorCount() const { return mColorCount; }
  Colour IndicatorColor() const { return mIndicatorColor; }
  bool IsBusy() const { return mBusy; }

  // FormEvents
  bool QueryUnload() override;
  void KeyDown(int keyCode, int shift) override;
  void MouseMove(const MouseEvent& move) override;

 private:
  bool OnLoad() override;
  void OnUnload() override;
  bool RefusesPress() override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void FillHitTable();
  void ReadBarSettings();
  Colour CellBackground();
  void StartExplorer();
  void SwitchStayOnTop();
  void SwitchEdgeHiding();
  void EndBar();
  void ReportFailure(const IniResult& result);
  void ShowBarTip(int tipArea, const QString& text);
  struct Place {
    int left = 0;  // twips
    int top = 0;
  };
  Place BarPlace();
  void PlaceBar();
  void FollowWorkArea();
  bool InCorner(ScreenPoint pointer);
  bool PointerLeftBar(ScreenPoint pointer);
  bool HasAWayBack();

  struct IconLeftOpen {
    int slot = 0;
    QString file;
    int index = 0;
  };

  SharedState& state_;
  std::unique_ptr<InstanceGuard> instance_;
  std::unique_ptr<Timer> Tm;
  // Draws the icons left open by the first page once the bar is idle.
  std::unique_ptr<Timer> pageFinisher_;
  std::vector<IconLeftOpen> iconsLeftOpen_;
  // Before the mini launcher, which uses it until it is dropped.
  ButtonTip tip_;
  std::unique_ptr<FormApp> miniLauncher_;
  std::unique_ptr<FrmFiler> filer_;
  long long mColorCount = 0;
  Colour mIndicatorColor = kIndicatorNoHiding;
  bool mBusy = false;
  bool settingsRead_ = false;
  // The pointer was seen in the corner since the start.
  bool cornerSeen_ = false;
};

}  // namespace qx
