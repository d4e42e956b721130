#include "drawing/file_icon.h"

namespace qx {

void DrawFileIcon(Surface& surface, IconSource& icons, int x, int y, const QString& file,
                  int index) {
  auto icon = icons.SmallIcon(file, index);
  if (!icon) {
    if (const auto program = icons.FindExecutable(file)) icon = icons.SmallIcon(*program, index);
  }
  if (icon && !icon->IsNull()) surface.DrawIcon(x, y, *icon);
}

}  // namespace qx
