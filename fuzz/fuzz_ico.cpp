// Icon and cursor files: the directory, the choice of image and its decoding
// (bitmap with mask by hand, PNG through Qt) never read outside the bytes,
// and whatever decodes is a whole 16 × 16 icon.
#include <cstdint>
#include <cstdlib>

#include "platform/gio/icon_decode.h"
#include "platform/icons/dib.h"
#include "platform/icons/ico_file.h"

namespace {

void CheckWhole(const std::optional<qx::PixelImage>& image, bool small) {
  if (!image) return;
  const bool sized = small ? image->width == 16 && image->height == 16
                           : image->width > 0 && image->width <= qx::kMaxIconSide &&
                                 image->height > 0 && image->height <= qx::kMaxIconSide;
  if (!sized || image->argb.size() != static_cast<size_t>(image->width) * image->height) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  qx::LooksLikeIcoFile(bytes);
  if (const auto picture = qx::ReadIcoSmallIcon(bytes)) {
    CheckWhole(qx::DecodeIconPicture(*picture), true);
  }
  // The choice for a screen of 2 × 2 blocks.
  if (const auto picture = qx::ReadIcoSmallIcon(bytes, qx::kSharpIconSide)) {
    CheckWhole(qx::DecodeIconPicture(*picture, qx::kSharpIconSide), false);
  }
  CheckWhole(qx::DecodeIconDib(bytes), false);
  return 0;
}
