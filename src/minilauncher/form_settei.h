#pragma once

#include <functional>
#include <memory>

#include "drawing/drawn_window.h"
#include "state/shared_state.h"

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
// gAppHit of the open mini launcher. Its Load places it centred across the
// screen, just under the mini launcher, and draws it. One object serves one
// opening; once closed it stays closed.
class FormSettei : public DrawnWindow {
 public:
  FormSettei(Platform& platform, SharedState& state, Form& miniLauncher);
  ~FormSettei() override;

  // Loads the dialog, fills the boxes from the row, closes the tip and shows
  // the dialog modally; returns when it has closed.
  void OpenAppSettings(int row);
  void AppSettingsCommand(int button);

  // The text boxes, there once the dialog has loaded.
  TextBox& TxtApp() { return *txtApp_; }
  TextBox& TxtJikou() { return *txtJikou_; }
  TextBox& TxtWork() { return *txtWork_; }

  // Closes the tip window; empty while there is none.
  std::function<void()> closeTip;

 private:
  bool OnLoad() override;
  void AreaReleased(int area, const MouseEvent& release) override;
  void ChooseExecutable();
  void ChooseWorkFolder();
  void Store(const QString& title, const QString& executable, const QString& folder);

  SharedState& state_;
  Form& miniLauncher_;
  TextBox* txtApp_ = nullptr;
  TextBox* txtJikou_ = nullptr;
  TextBox* txtWork_ = nullptr;
};

}  // namespace qx
