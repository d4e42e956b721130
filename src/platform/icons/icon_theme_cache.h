#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace qx {

// The icon-theme.cache that gtk-update-icon-cache writes into a theme's
// folder: for each icon name, the theme folders that hold it and the file
// types it has there. Read in place from untrusted bytes: every offset is
// checked against the block, and walks along its chains are bounded, so a
// damaged or hostile file gives wrong answers at worst, never a crash or a
// stall. The bytes must outlive the cache.
class IconThemeCache {
 public:
  enum Suffix : std::uint16_t { kXpm = 1, kSvg = 2, kPng = 4 };
  struct Image {
    int folder = 0;  // index into Folders()
    std::uint16_t suffixes = 0;
  };

  // Nothing when the bytes are not a cache of the known version.
  static std::optional<IconThemeCache> Read(QByteArrayView bytes);

  // The folders the cache knows, relative to the theme's folder.
  const std::vector<QString>& Folders() const { return folders_; }
  // The index of a folder in Folders(); -1 when the cache does not cover it.
  int FolderIndex(const QString& path) const { return folderIndex_.value(path, -1); }

  // Where the icon of that name (without extension) is, folder by folder.
  std::vector<Image> ImagesOf(QByteArrayView name) const;

 private:
  explicit IconThemeCache(QByteArrayView bytes) : bytes_(bytes) {}
  bool ReadFolders(std::uint32_t listOffset);
  std::optional<QByteArrayView> StringAt(std::uint32_t offset) const;
  std::optional<std::uint32_t> U32(std::uint32_t offset) const;
  std::optional<std::uint16_t> U16(std::uint32_t offset) const;
  void ReadImages(std::uint32_t listOffset, std::vector<Image>& images) const;

  QByteArrayView bytes_;
  std::uint32_t hashOffset_ = 0;
  std::uint32_t buckets_ = 0;
  std::vector<QString> folders_;
  QHash<QString, int> folderIndex_;
};

}  // namespace qx
