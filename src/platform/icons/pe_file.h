#pragma once

#include <QByteArrayView>
#include <optional>

#include "platform/icons/icon_picture.h"

namespace qx {

// Whether the bytes are a Windows program or library: the "MZ" header whose
// new-header offset leads to the "PE" signature.
bool LooksLikePeFile(QByteArrayView data);

// The image to show at side × side (see PickSmallIcon) of icon group number
// index of a 32- or 64-bit PE file, counting the groups in the order of the
// resource directory; a negative index names the group whose resource
// number is −index. Nothing when the file has no such group or any
// structure on the way is damaged.
std::optional<IconPicture> ReadPeSmallIcon(QByteArrayView data, int index,
                                           int side = kSmallIconSide);

}  // namespace qx
