#pragma once

#include <QString>

#include "platform/icons.h"
#include "platform/surface.h"

namespace qx {

// Draws small icon number index of the file with its top left at (x, y),
// 16 × 16 with its transparency; a file without that icon (a document) shows
// the same icon number of the program that opens it. Nothing is drawn when
// neither has one. False, with nothing drawn, when the icon source left the
// answer open (IconSource::PutOffInstalledApps): it is to be drawn again.
bool DrawFileIcon(Surface& surface, IconSource& icons, int x, int y, const QString& file,
                  int index);

}  // namespace qx
