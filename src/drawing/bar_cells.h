#pragma once

namespace qx {

// Cell i of the bar (group slot i for 1 to 30) covers x = 18i - 17 ... 18i;
// the icon of its group sits one pixel inside, at x = 18i - 16 ... 18i - 1.
inline constexpr int kBarCell = 18;
inline constexpr int BarCellLeft(int slot) { return kBarCell * slot - 17; }
inline constexpr int BarIconLeft(int slot) { return kBarCell * slot - 16; }

}  // namespace qx
