#pragma once

#include "platform/surface.h"

namespace qx {

// The bar's image strip: the four command cells at the right end, 72 × 18
// pixels, painted at (559, 1) at start-up.
PixelImage BarImageStrip();

// Draws the outline, cells 1 to 31 raised and the sunken page-number well.
void DrawBarFace(Surface& bar);

// Raised edges of the 18 × 18 cell whose top left pixel is (left, top).
void DrawRaisedCell(Surface& surface, int left, int top);

}  // namespace qx
