#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/colour.h"

namespace qx {

// A picture in memory: width × height pixels, row by row, each 0xAARRGGBB
// (not premultiplied). Icons, the bar's image strip and read-backs use it.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;

  bool IsNull() const { return width <= 0 || height <= 0; }
  std::uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

struct FontSpec {
  QString face = QStringLiteral("Arial");
  double pointSize = 8.25;
  bool italic = false;
  bool bold = false;
  int charset = 0;  // 128 asks for the Japanese (Shift-JIS) set
};

// The persistent drawing surface of a window, in pixels, origin top left.
// Every pixel it draws is the one described: a line covers its first point
// and stops before its second; a box outline or filled box covers both corners.
class Surface {
 public:
  virtual ~Surface() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void Line(int x1, int y1, int x2, int y2, Colour colour) = 0;
  virtual void Box(int x1, int y1, int x2, int y2, Colour colour) = 0;
  virtual void FilledBox(int x1, int y1, int x2, int y2, Colour colour) = 0;
  virtual void Clear(Colour background) = 0;

  virtual void SetFont(const FontSpec& font) = 0;
  virtual FontSpec Font() const = 0;
  virtual void SetTextColour(Colour colour) = 0;
  virtual Colour TextColour() const = 0;

  // Draws the first byteCount bytes of the CP932 form of text with its top
  // left at (x, y), in the current font and text colour, background left as
  // it is. A line feed starts a new line under the first.
  virtual void TextOut(int x, int y, const QString& text, int byteCount) = 0;
  virtual int TextWidth(const QString& text) const = 0;   // widest line
  virtual int TextHeight(const QString& text) const = 0;  // all lines

  // Paints a picture at (x, y) at its own size, blending by its alpha.
  virtual void PaintPicture(int x, int y, const PixelImage& picture) = 0;
  // Draws an icon scaled to 16 × 16 at (x, y), blending by its alpha.
  virtual void DrawIcon(int x, int y, const PixelImage& icon) = 0;

  // Read-back of one pixel, as &HBBGGRR; tests and tools use it.
  virtual Colour Pixel(int x, int y) const = 0;
};

}  // namespace qx
