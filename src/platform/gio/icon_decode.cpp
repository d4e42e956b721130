#include "platform/gio/icon_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstring>

#include "platform/icons/dib.h"

namespace qx {
namespace {

QSize FittedSize(QSize size, int side) {
  return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool IsSquare(int width, int height, int side) { return width == side && height == side; }

bool KeptAsItIs(int width, int height, int side) {
  return IsSquare(width, height, side) || IsSquare(width, height, kSmallIconSide);
}

QByteArray ReaderFormat(QBuffer& buffer, const QString& suffix) {
  const QByteArray byContent = QImageReader::imageFormat(&buffer);
  if (!byContent.isEmpty()) return byContent;
  const QByteArray bySuffix = suffix.toLower().toLatin1();
  return QImageReader::supportedImageFormats().contains(bySuffix) ? bySuffix : QByteArray();
}

}  // namespace

PixelImage ToPixelImage(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  PixelImage out;
  out.width = argb.width();
  out.height = argb.height();
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(&out.argb[static_cast<size_t>(y) * out.width], argb.constScanLine(y),
                static_cast<size_t>(out.width) * sizeof(std::uint32_t));
  }
  return out;
}

QImage ToQImage(const PixelImage& image) {
  QImage out(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(out.scanLine(y), &image.argb[static_cast<size_t>(y) * image.width],
                static_cast<size_t>(image.width) * sizeof(std::uint32_t));
  }
  return out;
}

PixelImage FitSmallIcon(const QImage& image, int side) {
  if (KeptAsItIs(image.width(), image.height(), side)) return ToPixelImage(image);
  // Filtering premultiplied pixels keeps transparent ones from bleeding colour.
  const QImage scaled =
      image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
          .scaled(FittedSize(image.size(), side), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  const int left = (side - scaled.width()) / 2;
  const int top = (side - scaled.height()) / 2;
  for (int y = 0; y < scaled.height(); ++y) {
    std::memcpy(canvas.scanLine(top + y) + left * 4, scaled.constScanLine(y),
                static_cast<size_t>(scaled.width()) * 4);
  }
  return ToPixelImage(canvas);
}

std::optional<PixelImage> DecodeIconPicture(const IconPicture& picture, int side) {
  if (picture.format == IconFormat::kDib) {
    const auto bitmap = DecodeIconDib(picture.bytes);
    if (!bitmap) return std::nullopt;
    if (KeptAsItIs(bitmap->width, bitmap->height, side)) return bitmap;
    return FitSmallIcon(ToQImage(*bitmap), side);
  }
  return DecodeImageFile(picture.bytes, QStringLiteral("png"), side);
}

std::optional<PixelImage> DecodeImageFile(const QByteArray& bytes, const QString& suffix,
                                          int side) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray format = ReaderFormat(buffer, suffix);
  if (format.isEmpty()) return std::nullopt;
  QImageReader reader(&buffer, format);
  const QSize size = reader.size();
  const bool drawing = format == "svg" || format == "svgz";
  const auto tooLarge = [](QSize s) {
    return s.width() > kMaxImageSide || s.height() > kMaxImageSide;
  };
  if (!drawing && size.isValid() && tooLarge(size)) return std::nullopt;
  // A drawing is rendered at the small size rather than scaled down later.
  if (drawing) reader.setScaledSize(FittedSize(size.isValid() ? size : QSize(side, side), side));
  const QImage image = reader.read();
  if (image.isNull() || tooLarge(image.size())) return std::nullopt;
  return FitSmallIcon(image, side);
}

}  // namespace qx
