/*
 * Stores the rectangles of numbered areas in four parallel arrays and finds the area under a
 * point. SetArea checks the area number and the bounds before it stores them; FindHitArea then
 * walks the areas up or down and stops at the first that holds the point.
 */
#include "drawing/hit_table.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace qx {

namespace {

std::int16_t ToBound(int value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw std::out_of_range("hit bound " + std::to_string(value) + " does not fit in 16 bits");
  }
  return static_cast<std::int16_t>(value);
}

bool Holds(const HitTable& table, int area, int x, int y) {
  const auto i = static_cast<size_t>(area);
  return x >= table.HitLeft[i] && x <= table.HitRight[i] && y >= table.HitTop[i] &&
         y <= table.HitBottom[i];
}

}  // namespace

HitTable::HitTable(int areaCount) {
  if (areaCount < 0) throw std::out_of_range("negative number of hit areas");
  const auto size = static_cast<size_t>(areaCount) + 1;
  HitLeft.assign(size, 0);
  HitTop.assign(size, 0);
  // With left 0 and right -1 no x satisfies both x >= 0 and x <= -1, so an area not yet set is
  // never hit.
  HitRight.assign(size, -1);  // an empty rectangle until the area is set
  HitBottom.assign(size, -1);
}

void HitTable::SetArea(int area, int left, int top, int right, int bottom) {
  if (area < 1 || area > AreaCount()) {
    throw std::out_of_range("hit area " + std::to_string(area) + " outside 1 to " +
                            std::to_string(AreaCount()));
  }
  // All four are converted before the first is stored, so a bound that throws leaves the old
  // rectangle whole.
  const std::int16_t l = ToBound(left), t = ToBound(top), r = ToBound(right), b = ToBound(bottom);
  const auto i = static_cast<size_t>(area);
  HitLeft[i] = l;
  HitTop[i] = t;
  HitRight[i] = r;
  HitBottom[i] = b;
}

int FindHitArea(const HitTable& table, int x, int y, SearchOrder order, const AreaSkip& skip) {
  const int count = table.AreaCount();
  const bool up = order == SearchOrder::Ascending;
  for (int n = 0; n < count; ++n) {
    // With 5 areas, ascending gives 1 to 5 and descending gives 5 to 1; element 0 is never
    // visited.
    const int area = up ? n + 1 : count - n;
    if (skip && skip(area)) continue;
    if (Holds(table, area, x, y)) return area;
  }
  return 0;
}

}  // namespace qx
