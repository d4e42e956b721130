#pragma once

#include <functional>

#include "drawing/drawn_window.h"
#include "profile/ini_store.h"

namespace qx {

inline constexpr int kWinEndAreas = 3;

// The shutdown panel: three stacked buttons under the right end of the bar,
// "Win終了" (power off), "再起動" (restart) and "ｷｬﾝｾﾙ". Powering off and
// restarting save the bar's settings first and end the bar afterwards,
// whatever the session answered. It is shown modally, once: each opening
// creates a new one.
class FrmWinEnd : public DrawnWindow {
 public:
  // bar is the bar's window, which the panel hangs under; saveBarSettings
  // writes the bar's two settings to the profile.
  FrmWinEnd(Platform& platform, Form& bar, std::function<IniResult()> saveBarSettings);
  ~FrmWinEnd() override;

  using DrawnWindow::Pressed;

 private:
  bool OnLoad() override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void EndSession(bool restart);

  Form& bar_;
  std::function<IniResult()> saveBarSettings_;
};

}  // namespace qx
