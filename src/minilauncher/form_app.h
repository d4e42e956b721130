#pragma once

#include <functional>
#include <memory>

#include "drawing/drawn_window.h"
#include "state/shared_state.h"

namespace qx {

class ButtonTip;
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
// the bar cell that opened it. Its Load places the column under the cell
// gGroupHit, reads the first five apps of section "Gp" + gTool, draws
// everything and sets gAppOpen. It never shows itself; the bar makes it
// topmost after Load. One object serves one opening: once unloaded it stays
// closed, and the bar drops it.
class FormApp : public DrawnWindow {
 public:
  // bar is the bar's window, from which the column hangs.
  FormApp(Platform& platform, SharedState& state, Form& bar);
  ~FormApp() override;

  void LoadAppList();
  void DrawAppIcons();
  void ScrollAppsUp();
  void ScrollAppsDown();

  // A file or folder dropped on a row registers it there.
  void DragDrop(const DropEvent& drop) override;

  // The app settings dialog while it is open from this column, else null.
  FormSettei* Settei() { return settei_.get(); }

  // Closes the tip window; empty while there is none.
  std::function<void()> closeTip;
  // The tip window that lists the titles on show; null for none.
  ButtonTip* tip = nullptr;

  // The row the keyboard highlights (drawn sunken), 0 for none.
  int HighlightedRow() const { return highlightedRow_; }

  // FormEvents
  void MouseMove(const MouseEvent& move) override;
  void MouseDown(const MouseEvent& event) override;
  void KeyDown(int keyCode, int shift) override;

 private:
  bool OnLoad() override;
  void OnUnload() override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void FillHitTable();
  void DrawHead();
  void RowReleased(int row, int button, int shift);
  void OpenAppSettings(int row);
  void CloseTip();
  // A message box of the column; the tip does not stay over it.
  int Tell(const QString& text, int style);
  void ShowToolsRefusal();
  void RefuseGone();
  void RefuseLineBreak();
  bool MayOverwrite();
  void DropFromFiler(const QString& source);
  void DropFromOtherProgram(const DropEvent& drop);
  QString TitleOfDropped(const QString& folder, const QString& file);
  void StoreDroppedFile(const QString& folder, const QString& file, const QString& title);
  void MoveHighlight(int step);
  void SetHighlight(int row);
  void StartRowByKey(int row, int shift);

  SharedState& state_;
  Form& bar_;
  std::unique_ptr<FormSettei> settei_;
  int highlightedRow_ = 0;
};

// Row r (1 to 5) of the column: its button spans y = 18r + 1 ... 18r + 18 and
// its icon box is the 16 × 16 square at (2, 18r + 2).
inline constexpr int IconBoxTop(int row) { return 18 * row + 2; }

}  // namespace qx
