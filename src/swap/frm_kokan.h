#pragma once

#include "drawing/drawn_window.h"
#include "state/shared_state.h"

namespace qx {

inline constexpr int kKokanAreas = 2;
inline constexpr int kSwapFieldDigits = 4;

// The swap dialog: a small panel under the right end of the bar with two
// number fields, "交換" and "×". It exchanges the two groups whose numbers
// are typed, redraws their cells on the bar when they are on its page and
// closes. It is shown modally, once: each opening creates a new one.
class FrmKokan : public DrawnWindow {
 public:
  // bar is the bar's window: the dialog hangs under it and redraws its cells.
  FrmKokan(Platform& platform, SharedState& state, Form& bar);
  ~FrmKokan() override;

  // Exchanges the groups of the two fields in Gp.INI, reloads the page's
  // names, redraws the two cells and closes. An empty or zero field does
  // nothing and leaves the dialog open; so does a write that failed, after
  // its message.
  void SwapGroups();
  bool IsSwapping() const { return mSwapping; }

  // The fields, 1 and 2.
  TextBox& Txt(int index) { return *txt_[index == 1 ? 0 : 1]; }

  // FormEvents
  void KeyDown(int keyCode, int shift) override;

 private:
  bool OnLoad() override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void DrawFrame();
  void DrawTexts();
  void ReloadPageNames();
  void RedrawCell(int groupNumber);

  SharedState& state_;
  Form& bar_;
  TextBox* txt_[2] = {nullptr, nullptr};
  bool mSwapping = false;
};

}  // namespace qx
