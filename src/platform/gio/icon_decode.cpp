/*
 * Turns the bytes of an icon or image file into a small square of ARGB pixels. Device-independent
 * bitmaps go through their own decoder; other pictures go to Qt's reader, under a format settled
 * beforehand from their first bytes or, failing that, their suffix. Both paths end in the same
 * fitting step, which scales and centres whatever is not already a square of an accepted size.
 * Bytes that cannot be decoded give an empty optional.
 */
#include "platform/gio/icon_decode.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QSet>
#include <algorithm>
#include <cstring>

#include "platform/icons/dib.h"

namespace qx {
namespace {

// Small pictures grow as well as large ones shrink. The lower bound keeps thin ones visible: 100x1
// at side 16 scales to 16x0 and becomes 16x1.
QSize FittedSize(QSize size, int side) {
  return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool IsSquare(int width, int height, int side) { return width == side && height == side; }

// A square of kSmallIconSide passes unscaled even when another side was asked for, so callers must
// read the size from the result.
bool KeptAsItIs(int width, int height, int side) {
  return IsSquare(width, height, side) || IsSquare(width, height, kSmallIconSide);
}

// The formats that Qt reads without a plug-in, and those its installed
// image plug-ins claim, read from the plug-ins' metadata without loading them.
const QSet<QByteArray>& ReadableFormats() {
  // Gathered once, at the first call; library paths added after that are not seen.
  static const QSet<QByteArray> formats = [] {
    QSet<QByteArray> found{"png", "bmp", "ppm", "pgm", "pbm", "xbm", "xpm"};
    for (const QString& folder : QCoreApplication::libraryPaths()) {
      const QDir plugins(folder + QStringLiteral("/imageformats"));
      for (const QString& file : plugins.entryList(QDir::Files)) {
        const QJsonObject meta = QPluginLoader(plugins.filePath(file)).metaData();
        for (const auto key :
             meta.value(QStringLiteral("MetaData"))[QStringLiteral("Keys")].toArray()) {
          found.insert(key.toString().toLower().toLatin1());
        }
      }
    }
    return found;
  }();
  return formats;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A drawing: XML whose first element, within the first few kilobytes, is svg.
bool LooksLikeSvg(QByteArrayView head) {
  head = head.first(std::min<qsizetype>(head.size(), 4096));
  if (head.startsWith("\xEF\xBB\xBF")) head = head.sliced(3);
  while (!head.isEmpty() && IsSpace(head.front())) head = head.sliced(1);
  // An XML declaration or a comment may come before the tag, so it is searched for rather than
  // expected at the start.
  return head.startsWith("<") && head.indexOf(QByteArrayView("<svg")) >= 0;
}

QByteArray FormatBySignature(QByteArrayView head, const QByteArray& suffix) {
  // Reads past the end give 0, which lets short input fail the tests below instead of overrunning.
  const auto byte = [&](qsizetype i) { return i < head.size() ? head[i] : '\0'; };
  if (head.startsWith("\x89PNG\r\n\x1A\n")) return "png";
  if (head.startsWith("\xFF\xD8\xFF")) return "jpeg";
  if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return "gif";
  if (head.startsWith("BM")) return "bmp";
  if (head.startsWith("/* XPM")) return "xpm";
  if (head.startsWith("#define ") && head.indexOf(QByteArrayView("_width")) >= 0) return "xbm";
  // Text and binary variants share a name three digits apart: P2 gives 1 % 3 and P5 gives 4 % 3,
  // both "pgm".
  if (byte(0) == 'P' && byte(1) >= '1' && byte(1) <= '6' && IsSpace(byte(2))) {
    static const char* const kNetpbm[] = {"pbm", "pgm", "ppm"};
    return kNetpbm[(byte(1) - '1') % 3];
  }
  if (head.startsWith("RIFF") &&
      head.sliced(std::min<qsizetype>(8, head.size())).startsWith("WEBP"))
    return "webp";
  // The length is given because the signatures contain a zero byte, which would otherwise end the
  // literal.
  if (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4)))
    return "tiff";
  if (head.startsWith("icns")) return "icns";
  // Gzip's signature says nothing of the content, so here the suffix must agree.
  if (head.startsWith("\x1F\x8B") && suffix == "svgz") return "svgz";
  if (LooksLikeSvg(head)) return "svg";
  return {};
}

}  // namespace

// The signature outranks the suffix: PNG bytes named ".jpg" are read as png. A recognised format
// that Qt cannot read gives an empty result, with no second try by suffix.
QByteArray ImageFormatOf(QByteArrayView head, const QString& suffix) {
  const QByteArray bySuffix = suffix.toLower().toLatin1();
  const QByteArray bySignature = FormatBySignature(head, bySuffix);
  const QByteArray format = bySignature.isEmpty() ? bySuffix : bySignature;
  return !format.isEmpty() && ReadableFormats().contains(format) ? format : QByteArray();
}

PixelImage ToPixelImage(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  PixelImage out;
  out.width = argb.width();
  out.height = argb.height();
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  // Copied row by row, since a QImage row is reached through its own scan line; both sides hold
  // 32-bit ARGB, not premultiplied.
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
  // The picture is centred on a transparent square: 64x32 at side 16 becomes 16x8, with 4 empty
  // rows above and below.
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
  // The suffix is only a hint; the signature in the bytes still decides.
  return DecodeImageFile(picture.bytes, QStringLiteral("png"), side);
}

std::optional<PixelImage> DecodeImageFile(const QByteArray& bytes, const QString& suffix,
                                          int side) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray format = ImageFormatOf(bytes, suffix);
  if (format.isEmpty()) return std::nullopt;
  QImageReader reader(&buffer, format);
  // Asking every plug-in whether it reads the format loads them all.
  reader.setAutoDetectImageFormat(false);
  // Asked for before decoding, so an oversized picture is refused without reading its pixels. Some
  // formats may give no valid size here, hence the second check after reading.
  const QSize size = reader.size();
  // Drawings skip the early limit: their nominal size does not matter, as they are rendered
  // straight at the fitted one.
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
