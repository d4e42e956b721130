#pragma once

#include <memory>

#include "bar/shared_state.h"
#include "drawing/hit_table.h"
#include "drawing/press.h"
#include "platform/platform.h"

namespace qx {

inline constexpr int kGpSetteiAreas = 7;

// The group settings dialog: the name and icon of one group of the bar's
// page, or deleting the group with every app it holds. It edits the group
// in slot gGroupHit of page gPage, starting from gGroupNames, gIconName and
// gIconNo; storing writes Gp.INI and redraws the group's cell on the bar.
class FrmGpSettei : public FormEvents {
 public:
  // bar is the bar's window, whose cell of the group is redrawn on storing.
  FrmGpSettei(Platform& platform, SharedState& state, Form& bar);
  ~FrmGpSettei() override;

  // Lays the dialog out and shows it modally; returns once it has closed.
  // A dialog object is shown once: each opening creates a new one.
  // Throws std::out_of_range when gGroupHit is no slot of a page.
  void Show();

  // The action of a released button, areas 1 to 7; any other does nothing.
  void GroupSettingsCommand(int area);
  // Stores the group (an empty name deletes it), redraws its bar cell, closes.
  void StoreGroup();

  Form& Window() { return *form_; }
  TextBox& TxtGroupName() { return *txtGroupName_; }
  PictureBox& Picture1() { return *picture1_; }
  const HitTable& Hits() const { return hits_; }
  int Pressed() const { return mPressed; }

  // FormEvents
  void MouseDown(const MouseEvent& event) override;
  void MouseUp(const MouseEvent& event) override;
  void KeyDown(int keyCode, int shift) override;

 private:
  void Load();
  void FillHitTable();
  void DrawFace();
  void DrawPreview(bool clearFirst);
  void ChooseIconFile();
  void AskDelete();
  int GroupNumberEdited() const;

  Platform& platform_;
  SharedState& state_;
  Form& bar_;
  std::unique_ptr<Form> form_;
  TextBox* txtGroupName_ = nullptr;
  PictureBox* picture1_ = nullptr;
  HitTable hits_;
  int mPressed = 0;
  PressRelease press_;
};

}  // namespace qx
