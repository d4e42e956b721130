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
//
// On a screen of an integer device pixel ratio k of 2 or more the image holds
// k × k device pixels for every described pixel: each described pixel is a
// crisp block, and only icons that come with more detail use it.
class QtSurface : public Surface {
 public:
  QtSurface(int width, int height, Colour background, int scale = 1);

  // Keeps what is drawn at the top left; new area takes the background.
  void Resize(int width, int height, Colour background);
  // The device pixels, with the device pixel ratio of the scale.
  const QImage& Image() const { return mImage; }
  int Scale() const { return mScale; }
  // Called after every drawing operation, so that the window can repaint.
  std::function<void()> onChanged;

  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }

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
  // Fills device pixels, both corners included; already clipped.
  void Wipe(int x1, int y1, int x2, int y2, QRgb rgb);
  // Copies a picture of described pixels, each as one block, blending by alpha.
  void Blit(int x, int y, const QImage& picture);
  void PaintDevicePicture(int x, int y, const QImage& picture);

  int mScale = 1;
  int mWidth = 0;
  int mHeight = 0;
  QImage mImage;
  FontSpec mFontSpec;
  QFont mFont;
  Colour mTextColour = kBlack;
};

// The text that TextOut draws for a byte count: the characters, as they are
// stored, whose code page 932 bytes (Cp932ByteCount) fit in byteCount; a
// character that the count cuts in two is left out.
QString Cp932Prefix(const QString& text, int byteCount);

}  // namespace qx
