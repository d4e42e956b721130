// Windows programs and libraries: headers, sections, the three levels of the
// resource directory and icon groups never read outside the bytes or loop
// without end, and whatever decodes is a whole 16 × 16 icon.
#include <cstdint>
#include <cstdlib>

#include "platform/gio/icon_decode.h"
#include "platform/icons/pe_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  qx::LooksLikePeFile(bytes);
  for (int index : {0, 1, 2, 5, -1, -14}) {
    const auto picture = qx::ReadPeSmallIcon(bytes, index);
    if (!picture) continue;
    const auto icon = qx::DecodeIconPicture(*picture);
    if (icon && (icon->width != 16 || icon->height != 16 || icon->argb.size() != 256)) {
      std::abort();
    }
  }
  // The choice for a screen of 2 × 2 blocks.
  if (const auto picture = qx::ReadPeSmallIcon(bytes, 0, qx::kSharpIconSide)) {
    const auto icon = qx::DecodeIconPicture(*picture, qx::kSharpIconSide);
    // 32 × 32, or a group's only 16 × 16 image as it is.
    const bool sized =
        icon && icon->width == icon->height && (icon->width == 16 || icon->width == 32);
    if (icon && (!sized || icon->argb.size() != static_cast<size_t>(icon->width) * icon->height)) {
      std::abort();
    }
  }
  return 0;
}
