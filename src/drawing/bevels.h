#pragma once

#include <QString>
#include <cstdint>

#include "platform/colour.h"
#include "platform/surface.h"

namespace qx {

// Four lines round a rectangle: the left and top edges in topLeft, then the
// right and bottom edges in bottomRight. No line covers its second point, so
// the corners (right, top) and (left, bottom) keep their colour.
void DrawBevel(Surface& surface, int left, int top, int right, int bottom, Colour topLeft,
               Colour bottomRight);

// The pressed look of a hit rectangle: dark on the left and top, light on the
// right and bottom. The corners (right, top) and (left, bottom) keep their colour.
void DrawSunken(Surface& surface, int left, int top, int right, int bottom);
// The released look: the same lines with the colours exchanged.
void DrawRaised(Surface& surface, int left, int top, int right, int bottom);
// The outline of a whole panel window: a black box on its edge, raised one
// pixel inside it.
void DrawPanelFrame(Surface& surface);

// A raised button with an embossed caption. (x, y) is the corner of its black
// outline and width, height its extent; the hit rectangle is one pixel inside
// the outline. The face is left as it is; the text colour ends at captionColour.
void DrawLabelButton(Surface& surface, int x, int y, int width, int height, const QString& caption,
                     Colour captionColour);

// The embossed text of the windows: the first byteCount CP932 bytes of text
// in white at (x, y), then in colour one pixel lower right. The text colour
// ends at colour.
void DrawEmbossedText(Surface& surface, int x, int y, const QString& text, int byteCount,
                      Colour colour);

// numerator / denominator (denominator > 0) to the nearest integer, a half
// going to the even neighbour, computed exactly.
std::int64_t RoundHalfToEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace qx
