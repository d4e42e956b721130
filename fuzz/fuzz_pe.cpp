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
  return 0;
}
