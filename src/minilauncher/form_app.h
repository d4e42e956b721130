#pragma once

#include <functional>
#include <memory>

#include "bar/shared_state.h"
#include "drawing/hit_table.h"
#include "drawing/press.h"
#include "platform/platform.h"

namespace qx {

class FormSettei;

inline constexpr int kMiniLauncherWidthTwips = 300;
inline constexpr int kMiniLauncherHeightTwips = 1650;
inline constexpr int kMiniLauncherAreas = 8;
inline constexpr int kMiniLauncherRows = 5;
inline constexpr int kAreaPreviousFive = 6;
inline constexpr int kAreaNextFive = 7;
inline constexpr int kAreaClose = 8;
// gAppTop is a 16-bit count of the form 5m + 1; this is its last value.
inline constexpr int kLastAppTop = 32766;

// The mini launcher: the column of five apps of one group that hangs under
// the bar cell that opened it. It never shows itself; the bar makes it
// topmost after Load. One object serves one opening: once unloaded it stays
// closed, and the bar drops it.
class FormApp : public FormEvents {
 public:
  // bar is the bar's window, from which the column hangs.
  FormApp(Platform& platform, SharedState& state, Form& bar);
  ~FormApp() override;

  // Places the column under the cell gGroupHit, reads the first five apps of
  // section "Gp" + gTool, draws everything and sets gAppOpen.
  void Load();

  void LoadAppList();
  void DrawAppIcons();
  void ScrollAppsUp();
  void ScrollAppsDown();

  Form& Window() { return *form_; }
  bool IsLoaded() const { return loaded_; }
  const HitTable& Hits() const { return hits_; }
  // The app settings dialog while it is open from this column, else null.
  FormSettei* Settei() { return settei_.get(); }

  // Closes the tip window; empty while there is none.
  std::function<void()> closeTip;

  // FormEvents
  void Unloaded() override;
  void MouseDown(const MouseEvent& event) override;
  void MouseUp(const MouseEvent& event) override;
  void KeyDown(int keyCode, int shift) override;

 private:
  void FillHitTable();
  void DrawHead();
  void RunAction(int area, int button, int shift);
  void RowReleased(int row, int button, int shift);
  void OpenAppSettings(int row);
  void CloseTip();

  Platform& platform_;
  SharedState& state_;
  Form& bar_;
  std::unique_ptr<Form> form_;
  HitTable hits_;
  PressRelease press_;
  std::unique_ptr<FormSettei> settei_;
  bool loaded_ = false;
  bool mInMouseDown = false;
};

// Row r (1 to 5) of the column: its button spans y = 18r + 1 ... 18r + 18 and
// its icon box is the 16 × 16 square at (2, 18r + 2).
inline constexpr int IconBoxTop(int row) { return 18 * row + 2; }

}  // namespace qx
