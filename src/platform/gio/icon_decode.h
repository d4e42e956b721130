#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "platform/icons/icon_picture.h"
#include "platform/surface.h"

namespace qx {

// The largest image file read for an icon, and the largest picture decoded
// from it; an icon shown at 16 × 16 or 32 × 32 never needs more.
inline constexpr qint64 kMaxImageFileBytes = 32 * 1024 * 1024;
inline constexpr int kMaxImageSide = 4096;

// A picture as 0xAARRGGBB pixels that are not premultiplied.
PixelImage ToPixelImage(const QImage& image);
QImage ToQImage(const PixelImage& image);

// The picture fitted into side × side with smooth filtering, its
// proportions kept and the rest transparent. One of that size, or of
// 16 × 16, is returned as it is: the surface draws a 16 × 16 icon as crisp
// blocks on a sharp screen, which beats blurring it up.
PixelImage FitSmallIcon(const QImage& image, int side = kSmallIconSide);

// An image of an icon container decoded (bitmap with mask, or PNG) and
// fitted into side × side. Nothing when the bytes do not decode.
std::optional<PixelImage> DecodeIconPicture(const IconPicture& picture, int side = kSmallIconSide);

// The reader format ("png", "svg", ...) of an image file that a reader here
// takes, known from its first bytes, or for a format without a signature
// from its suffix; empty for anything else. Recognising loads no image
// plug-in: only decoding loads the one of the format found.
QByteArray ImageFormatOf(QByteArrayView head, const QString& suffix);

// The bytes of an image file in a format Qt reads (PNG, SVG, XPM, BMP, ...),
// decoded and fitted into side × side (a drawing is rendered at that size);
// the suffix helps formats that have no signature. Nothing when no reader
// takes them or the picture is too large.
std::optional<PixelImage> DecodeImageFile(const QByteArray& bytes, const QString& suffix,
                                          int side = kSmallIconSide);

}  // namespace qx
