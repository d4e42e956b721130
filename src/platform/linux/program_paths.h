#pragma once

#include <QString>

namespace qx {

// An installed program: no data of its own beside the executable, but
// share/qxbar beside its bin folder, as `cmake --install` and the package
// lay it out.
bool IsInstalledProgram(const QString& executableFolder);

// $XDG_CONFIG_HOME/qxbar, or ~/.config/qxbar when that is unset or relative.
QString ConfigProfileFolder();

// The folder of the profile files. An installed program keeps them in the
// user's config folder always, even when run by root, who could write into
// the system's bin folder; a portable copy keeps them beside itself, or in
// the config folder when its own folder is not writable.
QString ProfileFolderFor(const QString& executableFolder);

// The program's data (help page, stand-in Windows folder): beside the
// executable in the build tree and a portable copy, share/qxbar when
// installed; beside the executable when neither holds it.
QString DataFolderFor(const QString& executableFolder, const QString& entry);

}  // namespace qx
