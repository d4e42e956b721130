#pragma once

#include <QString>
#include <vector>

#include "profile/ini_store.h"

namespace qx {

inline constexpr int kStandardToolRows = 29;

// One row of the standard-tools group as QxPreset writes it. A separator row
// has its title and executable removed and its working folder left alone.
struct StandardToolRow {
  int row = 0;
  bool separator = false;
  QString appName;
  QString exeName;
  QString workDir;
};

// Rows 1 to 29 with the Windows folder filled in. There are no drives, so
// the drive root of rows 2 and 3 is the empty text.
std::vector<StandardToolRow> StandardToolRows(const QString& windowsFolder);

// Writes rows 1 to 29 into GpTool of gpIni, key after key in row order, and
// leaves every other key alone. Stops at the first write that fails and
// gives its result; a later write would only fail the same way.
IniResult WriteStandardTools(const QString& windowsFolder, const QString& gpIni);

}  // namespace qx
