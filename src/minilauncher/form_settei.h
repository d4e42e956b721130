#pragma once

#include <functional>
#include <memory>

#include "bar/shared_state.h"
#include "drawing/hit_table.h"
#include "drawing/press.h"
#include "platform/platform.h"

namespace qx {

inline constexpr int kSetteiClientWidthTwips = 5655;
inline constexpr int kSetteiClientHeightTwips = 1230;
inline constexpr int kSetteiAreas = 5;
inline constexpr int kSetteiChooseExecutable = 1;
inline constexpr int kSetteiChooseFolder = 2;
inline constexpr int kSetteiStore = 3;
inline constexpr int kSetteiDelete = 4;
inline constexpr int kSetteiCancel = 5;

// The app settings dialog: title, executable and working folder of the row
// gAppHit of the open mini launcher. Creating it loads it: it places itself
// centred across the screen, just under the mini launcher, and draws itself.
// One object serves one opening; once closed it stays closed.
class FormSettei : public FormEvents {
 public:
  FormSettei(Platform& platform, SharedState& state, Form& miniLauncher);
  ~FormSettei() override;

  // Fills the boxes from the row, closes the tip and shows the dialog
  // modally; returns when it has closed.
  void OpenAppSettings(int row);
  void AppSettingsCommand(int button);

  Form& Window() { return *form_; }
  TextBox& TxtApp() { return *txtApp_; }
  TextBox& TxtJikou() { return *txtJikou_; }
  TextBox& TxtWork() { return *txtWork_; }
  const HitTable& Hits() const { return hits_; }

  // Closes the tip window; empty while there is none.
  std::function<void()> closeTip;

  // FormEvents
  void MouseDown(const MouseEvent& event) override;
  void MouseUp(const MouseEvent& event) override;
  void KeyDown(int keyCode, int shift) override;

 private:
  void Load();
  void ChooseExecutable();
  void ChooseWorkFolder();
  void Store(const QString& title, const QString& executable, const QString& folder);

  Platform& platform_;
  SharedState& state_;
  Form& miniLauncher_;
  std::unique_ptr<Form> form_;
  HitTable hits_;
  int mPressed = 0;
  PressRelease press_;
  TextBox* txtApp_ = nullptr;
  TextBox* txtJikou_ = nullptr;
  TextBox* txtWork_ = nullptr;
  bool mInMouseDown = false;
};

}  // namespace qx
