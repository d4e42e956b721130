#pragma once

#include <QString>
#include <array>

#include "drawing/drawn_window.h"
#include "state/shared_state.h"

namespace qx {

inline constexpr int kPageListAreas = 18;
// 239 × 267 pixels at 15 twips to the pixel; 338 pixels high with a panel.
inline constexpr int kPageListWidthTwips = 3585;
inline constexpr int kPageListHeightTwips = 4005;
inline constexpr int kPageListPanelHeightTwips = 5070;
inline constexpr int kPageListRows = 10;
inline constexpr int kPageListScreens = 10;

// The page list: the names of pages 1 to 100, ten to a screen, in a
// borderless window under the right end of the bar, shown modally. A left
// click on a row's number jumps: gPage becomes that page and the list closes;
// the bar shows the page once the list has returned. Any other button names
// the page in the editor under the rows. The buttons along the bottom open
// the help and the information panels. Each opening makes a new list, which
// starts on screen 1.
class FrmPage : public DrawnWindow {
 public:
  // bar is the bar's window, under whose right end the list opens.
  FrmPage(Platform& platform, SharedState& state, Form& bar);
  ~FrmPage() override;

  // Reads the names of the ten pages of the screen shown and draws the rows.
  void DrawPageNames();
  // Opens the editor on the row of the pressed number button.
  void BeginPageRename();
  // Stores the edited name (an empty one removes the page's section) and
  // closes the editor; nothing while the editor is hidden.
  void CommitPageRename();
  // Panel 1 (operations), 2 (settings) or 3 (version) in the strip under
  // the list; any other kind draws the empty strip.
  void DrawInfoPanel(int kind);
  // Opens the help page; a failure is shown in a message box.

  TextBox& Txt() { return *txt_; }
  int ScreenShown() const { return mScreen; }
  int EditRow() const { return mEditRow; }
  const QString& RowName(int row) const { return mRowNames.at(static_cast<size_t>(row)); }
  using DrawnWindow::Pressed;

  // Escape closes the list only while the window itself, not the editor,
  // has the keyboard: the editor's keys do not reach the window.

 private:
  // The editor's keys: Enter stores the name and types nothing.
  struct TxtEvents : TextBoxEvents {
    explicit TxtEvents(FrmPage& page) : page_(page) {}
    void KeyDown(int keyCode, int shift) override;
    int KeyPress(int character) override;
    FrmPage& page_;
  };

  bool OnLoad() override;
  bool RefusesArea(int area) override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void DrawArrows();
  void DrawNameFields();
  void DrawHeader();
  void DrawRowName(int row);
  void DrawStrip();
  void DrawPanelTexts(int kind);
  int PageOfRow(int row) const { return (mScreen - 1) * kPageListRows + row; }

  SharedState& state_;
  Form& bar_;
  TextBox* txt_ = nullptr;
  TxtEvents txtEvents_{*this};
  int mScreen = 1;
  std::array<QString, kPageListRows + 1> mRowNames;
  int mEditRow = 0;
};

}  // namespace qx
