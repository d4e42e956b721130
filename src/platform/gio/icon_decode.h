#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "platform/icons/icon_picture.h"
#include "platform/surface.h"

namespace qx {

// The largest image file read for an icon, and the largest picture decoded
// from it; an icon shown at 16 × 16 never needs more.
inline constexpr qint64 kMaxImageFileBytes = 32 * 1024 * 1024;
inline constexpr int kMaxImageSide = 4096;

// A picture as 0xAARRGGBB pixels that are not premultiplied.
PixelImage ToPixelImage(const QImage& image);
QImage ToQImage(const PixelImage& image);

// The picture fitted into 16 × 16 with smooth filtering, its proportions
// kept and the rest transparent; one of that size is returned as it is.
PixelImage FitSmallIcon(const QImage& image);

// An image of an icon container decoded (bitmap with mask, or PNG) and
// fitted into 16 × 16. Nothing when the bytes do not decode.
std::optional<PixelImage> DecodeIconPicture(const IconPicture& picture);

// The bytes of an image file in a format Qt reads (PNG, SVG, XPM, BMP, ...),
// decoded and fitted into 16 × 16; the suffix helps formats that have no
// signature. Nothing when no reader takes them or the picture is too large.
std::optional<PixelImage> DecodeImageFile(const QByteArray& bytes, const QString& suffix);

}  // namespace qx
