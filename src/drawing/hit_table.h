#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qx {

// The order in which a window looks through its areas. The group settings
// dialog searches downwards so that an area lying inside another wins.
enum class SearchOrder { Ascending, Descending };

// Tells whether an area is passed over by a search.
using AreaSkip = std::function<bool(int area)>;

// The hit rectangles of one window, areas 1 to N; element 0 of each array is
// unused. All four bounds are inclusive, in the window's pixels.
struct HitTable {
  explicit HitTable(int areaCount);

  int AreaCount() const { return static_cast<int>(HitLeft.size()) - 1; }
  // Throws std::out_of_range for an area outside 1 to N or a bound that does
  // not fit in 16 bits.
  void SetArea(int area, int left, int top, int right, int bottom);

  std::vector<std::int16_t> HitLeft;
  std::vector<std::int16_t> HitTop;
  std::vector<std::int16_t> HitRight;
  std::vector<std::int16_t> HitBottom;
};

// The first area, in the given order, whose rectangle holds (x, y) and which
// skip does not pass over; 0 when there is none.
int FindHitArea(const HitTable& table, int x, int y, SearchOrder order, const AreaSkip& skip = {});

}  // namespace qx
