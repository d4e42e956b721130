#pragma once

#include <functional>
#include <vector>

#include "drawing/drawn_window.h"
#include "find/find_index.h"
#include "state/shared_state.h"

namespace qx {

inline constexpr int kFindRows = 10;
inline constexpr int kFindAreaClose = kFindRows + 1;
inline constexpr int kFindWidth = 360;
inline constexpr int kFindRowHeight = 20;
inline constexpr int kFindRowsTop = 30;
inline constexpr int kFindHeight = kFindRowsTop + kFindRows * kFindRowHeight + 6;

// The find window: a text box and up to ten matches under it, each with its
// icon, title and place. It hangs under the middle of the bar. Typing
// chooses the first match; Up and Down choose another; Enter or a click
// starts an app as a click on its mini launcher row does (Shift alone keeps
// the window open), or opens the mini launcher of a group; Escape closes.
// It reads the profile once, when it opens. Modeless; each opening makes a
// new one.
class FrmFind : public DrawnWindow {
 public:
  // bar is the bar's window, under which it hangs.
  FrmFind(Platform& platform, SharedState& state, Form& bar);
  ~FrmFind() override;

  // Asked to open the mini launcher of a found group; the window has closed.
  std::function<void(const FindEntry& group)> openGroup;

  TextBox& Txt() { return *txt_; }
  // The matches on show and the chosen one (1-based, 0 for none).
  const std::vector<const FindEntry*>& Shown() const { return shown_; }
  int Chosen() const { return chosen_; }

  // FormEvents
  void KeyDown(int keyCode, int shift) override;

 private:
  bool OnLoad() override;
  void OnUnload() override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void ShowMatches();
  void DrawFrame();
  void DrawRow(int row);
  void Choose(int row);
  void Start(int row, int shift);
  int RowTop(int row) const { return kFindRowsTop + (row - 1) * kFindRowHeight; }

  // Each change of the text, typed or from an input method, matches again.
  struct TextEvents : TextBoxEvents {
    explicit TextEvents(FrmFind& find) : find_(find) {}
    void TextChanged() override { find_.ShowMatches(); }
    FrmFind& find_;
  };

  SharedState& state_;
  Form& bar_;
  TextEvents txtEvents_{*this};
  TextBox* txt_ = nullptr;
  FindIndex index_;
  std::vector<const FindEntry*> shown_;
  int chosen_ = 0;
};

}  // namespace qx
