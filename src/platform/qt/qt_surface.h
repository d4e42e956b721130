#pragma once

#include <QFont>
#include <QImage>
#include <functional>

#include "platform/surface.h"

namespace qx {

// A window's persistent drawing surface: an RGB32 image at 96 dots per inch
// that the window paints from. Lines, boxes and pictures are written straight
// into the pixels; text is drawn without antialiasing so that every pixel is
// either the text colour or untouched.
class QtSurface : public Surface {
 public:
  QtSurface(int width, int height, Colour background);

  // Keeps what is drawn at the top left; new area takes the background.
  void Resize(int width, int height, Colour background);
  const QImage& Image() const { return mImage; }
  // Called after every drawing operation, so that the window can repaint.
  std::function<void()> onChanged;

  int Width() const override { return mImage.width(); }
  int Height() const override { return mImage.height(); }

  void Line(int x1, int y1, int x2, int y2, Colour colour) override;
  void Box(int x1, int y1, int x2, int y2, Colour colour) override;
  void FilledBox(int x1, int y1, int x2, int y2, Colour colour) override;
  void Clear(Colour background) override;

  void SetFont(const FontSpec& font) override;
  FontSpec Font() const override { return mFontSpec; }
  void SetTextColour(Colour colour) override { mTextColour = colour; }
  Colour TextColour() const override { return mTextColour; }

  void TextOut(int x, int y, const QString& text, int byteCount) override;
  int TextWidth(const QString& text) const override;
  int TextHeight(const QString& text) const override;

  void PaintPicture(int x, int y, const PixelImage& picture) override;
  void DrawIcon(int x, int y, const PixelImage& icon) override;

  Colour Pixel(int x, int y) const override;

  // The Qt font that text is drawn in.
  const QFont& QtFont() const { return mFont; }

 private:
  void Changed();
  // Fills the rectangle of both corners, clipped to the image.
  void Fill(int left, int top, int right, int bottom, Colour colour);

  QImage mImage;
  FontSpec mFontSpec;
  QFont mFont;
  Colour mTextColour = kBlack;
};

// The text that TextOut draws for a byte count: the first byteCount bytes of
// the code page 932 form (clamped to 0 and to the length), without a
// double-byte character that the count cuts in two, converted back.
QString Cp932Prefix(const QString& text, int byteCount);

}  // namespace qx
