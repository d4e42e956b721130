#include "drawing/file_icon.h"

namespace qx {

bool DrawFileIcon(Surface& surface, IconSource& icons, int x, int y, const QString& file,
                  int index) {
  const int leftOpen = icons.LeftOpen();
  auto icon = icons.SmallIcon(file, index);
  if (!icon) {
    // A program opens itself: its icon was just asked for.
    const auto program = icons.FindExecutable(file);
    if (program && *program != file) icon = icons.SmallIcon(*program, index);
  }
  // A part of the answer may still change what the whole one is.
  if (icons.LeftOpen() != leftOpen) return false;
  if (icon && !icon->IsNull()) surface.DrawIcon(x, y, *icon);
  return true;
}

}  // namespace qx
