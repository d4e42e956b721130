/*
 * Draws lines, boxes, text and pictures in software into one RGB32 image that a window shows.
 * Coordinates arrive in described pixels and are multiplied by mScale to reach device pixels.
 * Shapes write opaque colour straight into the image, while text and pictures first become ARGB32
 * images that are blended in by alpha. Each public operation that alters the image ends with one
 * call of Changed, so the private painters stay silent and can be combined.
 */
#include "platform/qt/qt_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/cp932.h"

namespace qx {

namespace {

// Twice a step number times a coordinate difference can come near 2^65, since both factors may
// approach 2^32, so PlotLine needs more than 64 bits.
__extension__ typedef __int128 Wide;

// 96 dots per inch, as the image reports it back (qRound(3780 × 0.0254) = 96).
constexpr int kDotsPerMeter = 3780;
constexpr double kDotsPerInch = 96.0;

QRgb ToRgb(Colour colour) { return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// Sizes are in described pixels: 3 by 2 at scale 2 gives 6 by 4 device pixels. A negative side
// counts as 0, and an image with an empty side is a null QImage.
QImage MakeImage(int width, int height, Colour background, int scale) {
  QImage image(std::max(0, width) * scale, std::max(0, height) * scale, QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter * scale);
  image.setDotsPerMeterY(kDotsPerMeter * scale);
  image.setDevicePixelRatio(scale);
  image.fill(ToRgb(background));
  return image;
}

// Text is measured and drawn at 96 dots per inch, whatever the screen.
const QImage& MetricsDevice() {
  static const QImage device = MakeImage(1, 1, kBlack, 1);
  return device;
}

// A whole number of pixels for the size, as a 96-dpi screen gives it
// (8.25 pt is 11 pixels).
QFont MakeFont(const FontSpec& wanted) {
  QFont font(wanted.face);
  // Qt rejects pixel sizes of 0 or less, so a very small size still gives 1.
  font.setPixelSize(std::max(1, qRound(wanted.pointSize * kDotsPerInch / 72.0)));
  font.setItalic(wanted.italic);
  font.setBold(wanted.bold);
  font.setStyleStrategy(
      static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  return font;
}

// Empty text gives one empty line, and a final newline adds one more: "a\r\nb\n" becomes "a", "b"
// and "".
QStringList SplitLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return lines;
}

// Covers (x1, y1) and every pixel of the ideal line up to, but not including,
// (x2, y2): one pixel per step along the longer axis, the other coordinate
// rounded to the nearest pixel. Only the steps inside the image are visited.
template <typename Plot>
void PlotLine(int width, int height, int x1, int y1, int x2, int y2, Plot plot) {
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
  if (steps == 0) return;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t major0 = xMajor ? x1 : y1;
  const std::int64_t minor0 = xMajor ? y1 : x1;
  const std::int64_t majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t majorSize = xMajor ? width : height;
  const std::int64_t minorSize = xMajor ? height : width;

  // Solves for the steps whose major coordinate lies in the image. At width 10, x1 = -5 going
  // right gives steps 5 to 14, and x1 = 12 going left gives 3 to 12, before the line's own length
  // limits them.
  std::int64_t first = majorDir > 0 ? -major0 : major0 - (majorSize - 1);
  std::int64_t last = majorDir > 0 ? majorSize - 1 - major0 : major0;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, steps - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    // minorDelta × i / steps to the nearest integer, halves upwards, exactly.
    const Wide scaled = Wide{2} * i * minorDelta + steps;
    Wide offset = scaled / (Wide{2} * steps);
    // Division truncates towards zero, so a negative remainder needs one less to round down. From
    // (0, 0) to (4, -2), step 2 gives -4 / 8 = 0 with remainder -4, hence -1.
    if (scaled % (Wide{2} * steps) < 0) --offset;
    const std::int64_t minor = minor0 + static_cast<std::int64_t>(offset);
    // Skips rather than stops, since a slanted line can enter the image at a later step.
    if (minor < 0 || minor >= minorSize) continue;
    const std::int64_t major = major0 + majorDir * i;
    const std::int64_t x = xMajor ? major : minor;
    const std::int64_t y = xMajor ? minor : major;
    plot(static_cast<int>(x), static_cast<int>(y));
  }
}

// Adding 127 before dividing rounds to the nearest value: 200 over 100 at alpha 128 is 38427 / 255
// = 150.
int Blend(int source, int destination, int alpha) {
  return (source * alpha + destination * (255 - alpha) + 127) / 255;
}

// Puts source over pixel by the source's alpha.
void BlendInto(QRgb& pixel, QRgb source) {
  const int alpha = qAlpha(source);
  if (alpha == 0) return;
  pixel = alpha == 255 ? (source | 0xFF000000u)
                       : qRgb(Blend(qRed(source), qRed(pixel), alpha),
                              Blend(qGreen(source), qGreen(pixel), alpha),
                              Blend(qBlue(source), qBlue(pixel), alpha));
}

// The rows in argb lie end to end without padding. Callers run CheckPicture first, which keeps the
// copies inside argb.
QImage ImageOf(const PixelImage& picture) {
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int row = 0; row < picture.height; ++row) {
    std::memcpy(image.scanLine(row), &picture.argb[static_cast<size_t>(row) * picture.width],
                sizeof(QRgb) * picture.width);
  }
  return image;
}

// Filtering works on premultiplied colour so that transparent pixels do not
// bleed their colour into the edges.
QImage SmoothlyScaled(const QImage& source, int size) {
  return source.convertToFormat(QImage::Format_ARGB32_Premultiplied)
      .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

void CheckPicture(const PixelImage& picture) {
  if (picture.argb.size() < static_cast<size_t>(picture.width) * picture.height) {
    throw std::invalid_argument("picture has fewer pixels than its width and height say");
  }
}

}  // namespace

QString Cp932Prefix(const QString& text, int byteCount) {
  // Printable ASCII, as a page number, is one byte a character in the code page.
  const bool printableAscii = std::all_of(
      text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
  // QString::left returns the whole text for a negative count, so counts below 1 are answered
  // here.
  if (printableAscii) return byteCount > 0 ? text.left(byteCount) : QString();
  qsizetype end = 0;
  int counted = 0;
  bool full = false;
  ForEachCp932Character(text, [&](qsizetype characterEnd, int bytes) {
    // Once a character does not fit, full stays set, so a shorter one after it is not taken: "Aあb"
    // with 2 bytes gives "A", though "b" alone would still fit.
    full = full || counted + bytes > byteCount;
    if (full) return;
    counted += bytes;
    end = characterEnd;
  });
  return text.left(end);
}

// Members initialise in the order of their declaration: mScale must come before mImage, and
// mFontSpec before mFont, which are built from them.
QtSurface::QtSurface(int width, int height, Colour background, int scale)
    : mScale(std::max(1, scale)),
      mWidth(std::max(0, width)),
      mHeight(std::max(0, height)),
      mImage(MakeImage(width, height, background, mScale)),
      mFont(MakeFont(mFontSpec)) {}

// Both images share format and scale, so the overlapping rows can be copied raw. Shrinking drops
// what lies outside for good.
void QtSurface::Resize(int width, int height, Colour background) {
  QImage next = MakeImage(width, height, background, mScale);
  mWidth = std::max(0, width);
  mHeight = std::max(0, height);
  const int rows = std::min(next.height(), mImage.height());
  const int columns = std::min(next.width(), mImage.width());
  for (int y = 0; y < rows; ++y) {
    std::memcpy(next.scanLine(y), mImage.constScanLine(y), sizeof(QRgb) * columns);
  }
  mImage = std::move(next);
  Changed();
}

void QtSurface::Changed() {
  if (onChanged) onChanged();
}

// Takes the corners in either order and includes both. Described columns 1 to 3 at scale 2 become
// device columns 2 to 7. Callers report the change, so Box does it once for four edges.
void QtSurface::Fill(int left, int top, int right, int bottom, Colour colour) {
  const int x1 = std::max(std::min(left, right), 0);
  const int x2 = std::min(std::max(left, right), mWidth - 1);
  const int y1 = std::max(std::min(top, bottom), 0);
  const int y2 = std::min(std::max(top, bottom), mHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  Wipe(x1 * mScale, y1 * mScale, (x2 + 1) * mScale - 1, (y2 + 1) * mScale - 1, ToRgb(colour));
}

void QtSurface::Wipe(int x1, int y1, int x2, int y2, QRgb rgb) {
  for (int y = y1; y <= y2; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(mImage.scanLine(y));
    std::fill(row + x1, row + x2 + 1, rgb);
  }
}

void QtSurface::Line(int x1, int y1, int x2, int y2, Colour colour) {
  const QRgb rgb = ToRgb(colour);
  if (mScale == 1) {
    // bits() detaches the image from copies sharing its pixels, once before the loop, so the
    // pointer holds for the whole line.
    uchar* bits = mImage.bits();
    const qsizetype stride = mImage.bytesPerLine();
    PlotLine(mWidth, mHeight, x1, y1, x2, y2,
             [&](int x, int y) { reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb; });
  } else {
    PlotLine(mWidth, mHeight, x1, y1, x2, y2, [&](int x, int y) {
      Wipe(x * mScale, y * mScale, (x + 1) * mScale - 1, (y + 1) * mScale - 1, rgb);
    });
  }
  Changed();
}

void QtSurface::Box(int x1, int y1, int x2, int y2, Colour colour) {
  Fill(x1, y1, x2, y1, colour);
  Fill(x1, y2, x2, y2, colour);
  Fill(x1, y1, x1, y2, colour);
  Fill(x2, y1, x2, y2, colour);
  Changed();
}

void QtSurface::FilledBox(int x1, int y1, int x2, int y2, Colour colour) {
  Fill(x1, y1, x2, y2, colour);
  Changed();
}

void QtSurface::Clear(Colour background) {
  mImage.fill(ToRgb(background));
  Changed();
}

void QtSurface::SetFont(const FontSpec& font) {
  mFontSpec = font;
  mFont = MakeFont(font);
}

void QtSurface::TextOut(int x, int y, const QString& text, int byteCount) {
  const QString shown = Cp932Prefix(text, byteCount);
  if (!shown.isEmpty() && !mImage.isNull()) {
    const QFontMetrics metrics(mFont, &MetricsDevice());
    const QStringList lines = SplitLines(shown);
    // Drawn at the described size into a picture of its own, then put on
    // the surface pixel by pixel: on a scaled screen each pixel is a block.
    const int margin = metrics.height();
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // The margin on both sides leaves room for glyphs that reach beyond their advance width, and
    // the final Blit shifts left by the same amount. With a margin of 12 and x = 10, text drawn at
    // column 12 of a picture placed at -2 lands on 10.
    QImage picture =
        MakeImage(width + 2 * margin, static_cast<int>(lines.size()) * metrics.height() + margin,
                  kBlack, 1)
            .convertToFormat(QImage::Format_ARGB32);
    // The converted picture is opaque black, so it must be cleared before it can be blended.
    picture.fill(Qt::transparent);
    {
      QPainter painter(&picture);
      painter.setRenderHint(QPainter::TextAntialiasing, false);
      painter.setFont(mFont);
      painter.setPen(QColor(ToRgb(mTextColour)));
      // (x, y) is the top of the character cell; Qt places text by its baseline.
      int top = 0;
      for (const QString& line : lines) {
        painter.drawText(margin, top + metrics.ascent(), line);
        top += metrics.height();
      }
    }
    Blit(x - margin, y, picture);
  }
  Changed();
}

// Uses the same line splitting and metrics as TextOut, so that measured and drawn widths agree;
// the widest line counts.
int QtSurface::TextWidth(const QString& text) const {
  const QFontMetrics metrics(mFont, &MetricsDevice());
  int widest = 0;
  for (const QString& line : SplitLines(Cp932Prefix(text, std::numeric_limits<int>::max()))) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  return widest;
}

int QtSurface::TextHeight(const QString& text) const {
  const QFontMetrics metrics(mFont, &MetricsDevice());
  return static_cast<int>(SplitLines(text).size()) * metrics.height();
}

void QtSurface::PaintPicture(int x, int y, const PixelImage& picture) {
  if (!picture.IsNull()) {
    CheckPicture(picture);
    Blit(x, y, ImageOf(picture));
  }
  Changed();
}

// Clips by skipping source columns and rows: x = -3 starts at column 3, and x = 95 on a width of
// 100 ends before column 5. A picture wholly outside leaves a range empty.
void QtSurface::Blit(int x, int y, const QImage& picture) {
  const int columnFirst = std::max(0, -x);
  const int columnEnd = std::min(picture.width(), mWidth - x);
  const int rowFirst = std::max(0, -y);
  const int rowEnd = std::min(picture.height(), mHeight - y);
  for (int row = rowFirst; row < rowEnd; ++row) {
    const QRgb* source = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
    for (int k = 0; k < mScale; ++k) {
      QRgb* target = reinterpret_cast<QRgb*>(mImage.scanLine((y + row) * mScale + k));
      for (int column = columnFirst; column < columnEnd; ++column) {
        for (int j = 0; j < mScale; ++j)
          BlendInto(target[(x + column) * mScale + j], source[column]);
      }
    }
  }
}

// A picture of device pixels at the described point (x, y).
void QtSurface::PaintDevicePicture(int x, int y, const QImage& picture) {
  // Clips in device pixels against the image itself, since a source pixel here covers one device
  // pixel, not a block.
  const int left = x * mScale;
  const int top = y * mScale;
  const int columnFirst = std::max(0, -left);
  const int columnEnd = std::min(picture.width(), mImage.width() - left);
  const int rowFirst = std::max(0, -top);
  const int rowEnd = std::min(picture.height(), mImage.height() - top);
  for (int row = rowFirst; row < rowEnd; ++row) {
    const QRgb* source = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
    QRgb* target = reinterpret_cast<QRgb*>(mImage.scanLine(top + row));
    for (int column = columnFirst; column < columnEnd; ++column) {
      BlendInto(target[left + column], source[column]);
    }
  }
}

void QtSurface::DrawIcon(int x, int y, const PixelImage& icon) {
  constexpr int kIconSize = 16;
  if (icon.IsNull() || (icon.width == kIconSize && icon.height == kIconSize)) {
    PaintPicture(x, y, icon);
    return;
  }
  CheckPicture(icon);
  const QImage source = ImageOf(icon);
  // An icon with the detail of the screen's blocks keeps it.
  const int deviceSize = kIconSize * mScale;
  // At scale 2 a 48 by 48 icon shrinks to 32 device pixels and keeps its detail, while a 24 by 24
  // one becomes 16 described pixels drawn as blocks.
  if (mScale > 1 && icon.width >= deviceSize && icon.height >= deviceSize) {
    PaintDevicePicture(x, y, SmoothlyScaled(source, deviceSize));
  } else {
    Blit(x, y, SmoothlyScaled(source, kIconSize));
  }
  Changed();
}

// Points outside read as 0. Inside, the block's top left device pixel stands for the whole, though
// an icon drawn in device pixels may vary within the block.
Colour QtSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  const QRgb rgb = reinterpret_cast<const QRgb*>(mImage.constScanLine(y * mScale))[x * mScale];
  return MakeColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

}  // namespace qx
