#pragma once

#include "drawing/drawn_window.h"

namespace qx {

// QxPreset's start-up window. It is never shown: loading it asks whether
// to set up the standard tools, writes them into Gp.INI on Yes and confirms,
// and then it is closed.
class Form1 : public DrawnWindow {
 public:
  explicit Form1(Platform& platform);

  // True when the standard tools could not be written (the user was told).
  bool Failed() const { return failed_; }

  // The profile file QxPreset writes: Gp.ini in the program folder, the
  // same file as the bar's Gp.INI.
  QString ProfileFile();

 private:
  bool OnLoad() override;
  void AreaReleased(int /*area*/, const MouseEvent& /*release*/) override {}
  void SetUpStandardTools();

  bool failed_ = false;
};

}  // namespace qx
