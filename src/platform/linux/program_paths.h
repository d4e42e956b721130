#pragma once

#include <QString>

namespace qx {

// The folder of the profile files, made when missing. An installed program
// (no `windows` data beside the executable, but share/qxbar beside its bin
// folder) keeps them in $XDG_CONFIG_HOME/qxbar (~/.config/qxbar when that is
// unset or relative) always, even when run by root, who could write into the
// system's bin folder; a portable copy keeps them beside itself, or in that
// config folder when its own folder is not writable.
QString ProfileFolderFor(const QString& executableFolder);

// The program's data (help page, stand-in Windows folder): beside the
// executable in the build tree and a portable copy, share/qxbar when
// installed; beside the executable when neither holds it.
QString DataFolderFor(const QString& executableFolder, const QString& entry);

// $XDG_STATE_HOME/qxbar, or ~/.local/state/qxbar when that is unset or
// relative; not made here.
QString UserStateFolder();

}  // namespace qx
