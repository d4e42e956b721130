/*
 * Draws the raised, sunken and embossed look of the windows from plain lines, boxes and text.
 * DrawSunken, DrawRaised and DrawPanelFrame all end in DrawBevel and differ in colours and extent.
 * DrawLabelButton builds its own edges, centres the caption with RoundHalfToEven and hands it to
 * DrawEmbossedText. Later strokes cover earlier ones, so the order of the calls is part of the
 * picture.
 */
#include "drawing/bevels.h"

#include <stdexcept>

#include "platform/cp932.h"

namespace qx {

void DrawBevel(Surface& surface, int left, int top, int right, int bottom, Colour topLeft,
               Colour bottomRight) {
  surface.Line(left, top, left, bottom, topLeft);
  surface.Line(left, top, right, top, topLeft);
  // Both dark lines start at the bottom right corner. For a bevel from (1, 1) to (18, 18) the
  // light lines cover 1 to 17 and the dark ones 18 down to 2.
  surface.Line(right, bottom, right, top, bottomRight);
  surface.Line(right, bottom, left, bottom, bottomRight);
}

void DrawEmbossedText(Surface& surface, int x, int y, const QString& text, int byteCount,
                      Colour colour) {
  surface.SetTextColour(kWhite);
  surface.TextOut(x, y, text, byteCount);
  surface.SetTextColour(colour);
  // The coloured copy comes second so that it covers the white one, which remains visible only as
  // a rim at the upper left.
  surface.TextOut(x + 1, y + 1, text, byteCount);
}

void DrawSunken(Surface& surface, int left, int top, int right, int bottom) {
  DrawBevel(surface, left, top, right, bottom, kShadow, kWhite);
}

void DrawRaised(Surface& surface, int left, int top, int right, int bottom) {
  DrawBevel(surface, left, top, right, bottom, kWhite, kShadow);
}

void DrawPanelFrame(Surface& surface) {
  const int w = surface.Width();
  const int h = surface.Height();
  surface.Box(0, 0, w - 1, h - 1, kBlack);
  DrawRaised(surface, 1, 1, w - 2, h - 2);
}

std::int64_t RoundHalfToEven(std::int64_t numerator, std::int64_t denominator) {
  if (denominator <= 0) throw std::invalid_argument("rounding needs a positive denominator");
  std::int64_t quotient = numerator / denominator;
  std::int64_t remainder = numerator % denominator;
  // For -3 / 2 the truncated -1 with remainder -1 becomes -2 with remainder 1, so the tie test
  // below works for negative values too.
  if (remainder < 0) {  // division truncates towards zero; make it floor
    --quotient;
    remainder += denominator;
  }
  const std::int64_t twice = 2 * remainder;
  // On a tie only an odd floor moves up: 5 / 2 stays 2, 7 / 2 becomes 4. The test is != 0 because
  // a negative odd quotient leaves -1.
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
  return quotient;
}

void DrawLabelButton(Surface& surface, int x, int y, int width, int height, const QString& caption,
                     Colour captionColour) {
  const int right = x + width;
  const int bottom = y + height;
  surface.Box(x, y, right, bottom, kBlack);
  surface.Box(x + 1, y + 1, right - 1, bottom - 1, kWhite);
  // The shadow stops one pixel short of the outline, over the white frame.
  surface.Line(right - 1, bottom - 1, right - 1, y, kShadow);
  surface.Line(right - 1, bottom - 1, x, bottom - 1, kShadow);

  // The place is the exact half of a whole number, rounded as the platform
  // rounds a coordinate: x - 1 + (width - textWidth) / 2, and likewise for y.
  const std::int64_t textWidth = surface.TextWidth(caption);
  const std::int64_t textHeight = surface.TextHeight(caption);
  // Doubling keeps the half exact: x = 10, width 60 and text width 25 give 53 / 2, which rounds to
  // 26. A caption wider than the button starts left of it.
  const auto tx =
      static_cast<int>(RoundHalfToEven(2 * (std::int64_t{x} - 1) + width - textWidth, 2));
  const auto ty = static_cast<int>(RoundHalfToEven(2 * std::int64_t{y} + height - textHeight, 2));
  DrawEmbossedText(surface, tx, ty, caption, Cp932ByteCount(caption), captionColour);
}

}  // namespace qx
