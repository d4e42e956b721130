#pragma once

#include <QString>

namespace qx {

// The name a desktop entry (.desktop file) shows its user: Name[ja], as the
// program's texts are Japanese, else Name. Empty for a file that is no
// readable desktop entry or names nothing.
QString DesktopEntryName(const QString& file);

}  // namespace qx
