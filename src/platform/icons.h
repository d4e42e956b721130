#pragma once

#include <QString>
#include <optional>

#include "platform/surface.h"

namespace qx {

// What the desktop knows about the icons of files.
class IconSource {
 public:
  virtual ~IconSource() = default;

  // The small icon number index (zero-based) of the file itself: an icon or
  // cursor file, a PE program or library, a desktop entry, an image, an
  // executable with a desktop entry. Nothing for a missing, unreadable or
  // hostile file, or an index past the last icon.
  virtual std::optional<PixelImage> SmallIcon(const QString& file, int index) = 0;

  // The program that opens the file, chosen by its type; a program is its
  // own. Nothing when no program is associated or the file is missing.
  virtual std::optional<QString> FindExecutable(const QString& file) = 0;
};

}  // namespace qx
