#pragma once

#include <QString>
#include <cstdint>

#include "platform/colour.h"
#include "platform/surface.h"

namespace qx {

// The pressed look of a hit rectangle: dark on the left and top, light on the
// right and bottom. The corners (right, top) and (left, bottom) keep their colour.
void DrawSunken(Surface& surface, int left, int top, int right, int bottom);
// The released look: the same lines with the colours exchanged.
void DrawRaised(Surface& surface, int left, int top, int right, int bottom);

// A raised button with an embossed caption. (x, y) is the corner of its black
// outline and width, height its extent; the hit rectangle is one pixel inside
// the outline. The face is left as it is; the text colour ends at captionColour.
void DrawLabelButton(Surface& surface, int x, int y, int width, int height, const QString& caption,
                     Colour captionColour);

// numerator / denominator (denominator > 0) to the nearest integer, a half
// going to the even neighbour, computed exactly.
std::int64_t RoundHalfToEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace qx
