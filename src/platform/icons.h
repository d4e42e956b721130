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
  // cursor file, a PE program or library, a desktop entry, an image, a
  // program, or a bare command or command line by the program it starts.
  // Nothing for a missing, unreadable or hostile file, or an index past the
  // last icon.
  virtual std::optional<PixelImage> SmallIcon(const QString& file, int index) = 0;

  // The program that opens the file, chosen by its type; a program is its
  // own. Nothing when no program is associated or the file is missing.
  virtual std::optional<QString> FindExecutable(const QString& file) = 0;

  // Reading the installed applications (hundreds of desktop entries on a
  // desktop) can be put off, so that a window shows the icons it has at
  // once: while it is, an answer that needs them (the icon of a program by
  // the entry that runs it, the program that opens a document or stands in
  // for a missing one) is nothing and counts as left open. Once it is no
  // longer put off they are read at the next answer that needs them.
  virtual void PutOffInstalledApps(bool putOff) { (void)putOff; }
  // How many answers were left open so far.
  virtual int LeftOpen() const { return 0; }
};

}  // namespace qx
