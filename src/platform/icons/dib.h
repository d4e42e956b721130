#pragma once

#include <QByteArrayView>
#include <optional>

#include "platform/surface.h"

namespace qx {

// Decodes the bitmap of an icon or cursor image: a BITMAPINFOHEADER, the
// palette, the colour rows (1, 4, 8, 24 or 32 bits a pixel, bottom row
// first) and the one-bit AND mask, in which a set bit is a transparent
// pixel. A 32-bit image with any alpha uses its alpha and ignores the mask.
// Nothing when any part lies outside the bytes or the header is unusable.
std::optional<PixelImage> DecodeIconDib(QByteArrayView bytes);

}  // namespace qx
