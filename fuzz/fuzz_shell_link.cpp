// Windows shortcuts: the header, the item id list, the link information, the
// string data and the extra data blocks never read outside the bytes or loop
// without end, and no text read is longer than the bytes it came from. Each
// input is also tried behind a valid header's size and class id, so that
// mutations reach the structures after it.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "platform/icons/shell_link.h"

namespace {

void Check(QByteArrayView bytes) {
  qx::LooksLikeShellLink(bytes);
  const auto link = qx::ReadShellLink(bytes);
  if (!link) return;
  for (const QString* text :
       {&link->target, &link->environmentTarget, &link->name, &link->relativePath,
        &link->workingDir, &link->arguments, &link->iconLocation}) {
    if (text->size() > bytes.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Check(bytes);
  constexpr qsizetype kSignature = 20;
  if (bytes.size() < kSignature) return 0;
  QByteArray headed = bytes.toByteArray();
  headed.replace(0, kSignature,
                 QByteArray("\x4C\x00\x00\x00\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00"
                            "\x00\x00\x00\x46",
                            kSignature));
  Check(headed);
  return 0;
}
