#pragma once

#include <memory>

#include "drawing/drawn_window.h"
#include "state/shared_state.h"

namespace qx {

inline constexpr int kGpSetteiAreas = 7;

// The group settings dialog: the name and icon of one group of the bar's
// page, or deleting the group with every app it holds. It edits the group
// in slot gGroupHit of page gPage, starting from gGroupNames, gIconName and
// gIconNo; storing writes Gp.INI and redraws the group's cell on the bar.
// It is shown modally, once: each opening creates a new one. Its Load throws
// std::out_of_range when gGroupHit is no slot of a page.
class FrmGpSettei : public DrawnWindow {
 public:
  // bar is the bar's window, whose cell of the group is redrawn on storing.
  FrmGpSettei(Platform& platform, SharedState& state, Form& bar);
  ~FrmGpSettei() override;

  // The action of a released button, areas 1 to 7; any other does nothing.
  void GroupSettingsCommand(int area);
  // Stores the group (an empty name deletes it), redraws its bar cell, closes.
  void StoreGroup();

  PictureBox& Picture1() { return *picture1_; }
  using DrawnWindow::Pressed;

 private:
  bool OnLoad() override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void FillHitTable();
  void DrawFace();
  void DrawPreview(bool clearFirst);
  void ChooseIconFile();
  void AskDelete();
  int GroupNumberEdited() const;

  SharedState& state_;
  Form& bar_;
  TextBox* txtGroupName_ = nullptr;
  PictureBox* picture1_ = nullptr;
};

}  // namespace qx
