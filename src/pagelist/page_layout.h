#pragma once

// Places on the page list shared by its three files.

#include "platform/colour.h"

namespace qx::pagelist {

struct PageButton {
  int area;
  int x, y, width, height;
  const char16_t* caption;
  Colour colour;
};

inline constexpr Colour kMagenta = 0xFF00FF;

// The confirm button of a name edit, drawn only while the editor is open.
inline constexpr PageButton kStoreButton = {14, 6, 216, 18, 18, u"登", kMagenta};

// Row r's number button and name field start at this y; its texts two lower.
constexpr int RowTop(int row) { return 18 * row + 8; }
constexpr int RowTextTop(int row) { return 18 * row + 10; }

}  // namespace qx::pagelist
