#pragma once

#include <functional>
#include <memory>

#include "drawing/hit_table.h"
#include "platform/surface.h"

namespace qx {

// The press-and-release protocol of every drawn button: a press inside an
// area draws it sunken and remembers it; the release draws it raised, lets
// pending events paint that, and runs the area's action only when the
// pointer is still on the same area. A window applies its own refusals (a
// beep, a busy flag) before calling Press.
//
// The pressed number lives where the window keeps it (the bar's gGroupHit,
// the mini launcher's gAppHit, a dialog's mPressed), because other windows
// read it while the action runs; it goes back to 0 only after the action.
//
// While a release is running (from its raised drawing to the end of its
// action) further presses and releases of the same window are ignored: the
// events let through in between must not change the pressed number that the
// running action is about to read. The protocol may be destroyed by the
// action or by an event let through (the window unloads); the release then
// touches nothing of it afterwards.
class PressRelease {
 public:
  PressRelease(const HitTable& table, Surface& surface, int& pressed, SearchOrder order,
               std::function<void()> letEventsRun, AreaSkip pressSkip = {});
  ~PressRelease();
  PressRelease(const PressRelease&) = delete;
  PressRelease& operator=(const PressRelease&) = delete;

  // Returns whether an area was pressed. A press outside every area (or one
  // that the press-only skip passes over) leaves the pressed number as it was.
  bool Press(int x, int y);
  // action receives the area; the window's lambda adds the button and shift
  // state of its release.
  void Release(int x, int y, const std::function<void(int area)>& action);

  int Pressed() const { return mPressed; }
  bool Releasing() const { return mReleasing; }

 private:
  const HitTable& mTable;
  Surface& mSurface;
  int& mPressed;
  SearchOrder mOrder;
  std::function<void()> mLetEventsRun;
  AreaSkip mPressSkip;
  bool mReleasing = false;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace qx
