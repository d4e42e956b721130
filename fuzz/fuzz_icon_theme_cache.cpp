// icon-theme.cache files: any bytes give a cache or nothing, and every
// answer of a cache names one of its own folders.
#include <cstdint>
#include <cstdlib>

#include "platform/icons/icon_theme_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const auto cache = qx::IconThemeCache::Read(bytes);
  if (!cache) return 0;
  const int folders = static_cast<int>(cache->Folders().size());
  for (const char* name : {"a", "folder", "qx-icon", "utilities-terminal", "\xef\xbd\xb1"}) {
    for (const auto& image : cache->ImagesOf(name)) {
      if (image.folder < 0 || image.folder >= folders) std::abort();
    }
  }
  for (const QString& folder : cache->Folders()) {
    if (cache->FolderIndex(folder) < 0) std::abort();
  }
  return 0;
}
