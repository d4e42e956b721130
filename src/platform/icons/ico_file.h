#pragma once

#include <QByteArrayView>
#include <optional>

#include "platform/icons/icon_picture.h"

namespace qx {

// Whether the bytes start like an icon (.ico) or cursor (.cur) file: the
// reserved word, type 1 or 2, at least one image and room for the directory.
bool LooksLikeIcoFile(QByteArrayView data);

// The image of an icon or cursor file to show at side × side (see
// PickSmallIcon). Directory entries whose image lies outside the file or has
// an unusable header are passed over; nothing when none is left.
std::optional<IconPicture> ReadIcoSmallIcon(QByteArrayView data, int side = kSmallIconSide);

}  // namespace qx
