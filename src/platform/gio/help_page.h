#pragma once

#include <QString>

namespace qx {

// Opens a local HTML page in the desktop's default browser and returns at
// once, without waiting for the browser; false and a description when the
// page is missing or no browser can be started.
bool OpenInBrowser(const QString& page, QString* error);

}  // namespace qx
