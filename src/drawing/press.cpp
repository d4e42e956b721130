#include "drawing/press.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "drawing/bevels.h"

namespace qx {

namespace {

struct Rect {
  int left, top, right, bottom;
};

Rect AreaRect(const HitTable& table, int area) {
  if (area < 1 || area > table.AreaCount()) {
    throw std::out_of_range("pressed number " + std::to_string(area) + " is no hit area");
  }
  const auto i = static_cast<size_t>(area);
  return {table.HitLeft[i], table.HitTop[i], table.HitRight[i], table.HitBottom[i]};
}

}  // namespace

PressRelease::PressRelease(const HitTable& table, Surface& surface, int& pressed, SearchOrder order,
                           std::function<void()> letEventsRun, AreaSkip pressSkip)
    : mTable(table),
      mSurface(surface),
      mPressed(pressed),
      mOrder(order),
      mLetEventsRun(std::move(letEventsRun)),
      mPressSkip(std::move(pressSkip)) {}

PressRelease::~PressRelease() { *mAlive = false; }

bool PressRelease::Press(int x, int y) {
  if (mReleasing) return false;
  const int area = FindHitArea(mTable, x, y, mOrder, mPressSkip);
  if (area == 0) return false;
  const Rect r = AreaRect(mTable, area);
  DrawSunken(mSurface, r.left, r.top, r.right, r.bottom);
  mPressed = area;
  return true;
}

void PressRelease::Release(int x, int y, const std::function<void(int area)>& action) {
  if (mReleasing || mPressed == 0) return;
  const int area = mPressed;
  const Rect r = AreaRect(mTable, area);

  // Ends the release however it is left, unless the protocol is gone by then.
  struct Ending {
    std::shared_ptr<bool> alive;
    PressRelease* self;
    ~Ending() {
      if (!*alive) return;
      self->mPressed = 0;
      self->mReleasing = false;
    }
  } ending{mAlive, this};
  mReleasing = true;

  DrawRaised(mSurface, r.left, r.top, r.right, r.bottom);
  // A copy, so that a window unloaded by the events let through does not
  // take the running function with it.
  if (const std::function<void()> letEventsRun = mLetEventsRun) letEventsRun();
  if (!*ending.alive) return;
  // The press-only skips do not apply to the release.
  if (FindHitArea(mTable, x, y, mOrder) == area && action) action(area);
}

}  // namespace qx
