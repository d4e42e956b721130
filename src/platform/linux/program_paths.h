#pragma once

#include <QString>

namespace qx {

// The folder of the profile files: the executable's folder, or, where that is
// not writable (an installed program), $XDG_CONFIG_HOME/qxbar.
QString ProfileFolderFor(const QString& executableFolder);

// The program's data (help page, stand-in Windows folder): beside the
// executable in the build tree, share/qxbar when installed, else the source
// tree's data folder given as fallback.
QString DataFolderFor(const QString& executableFolder, const QString& entry,
                      const QString& fallbackDataFolder);

}  // namespace qx
