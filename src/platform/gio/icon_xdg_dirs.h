#pragma once

#include <QString>
#include <QStringList>

namespace qx {

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
QString XdgDataHome();
// The folders of $XDG_DATA_DIRS that are absolute, or /usr/local/share and
// /usr/share when there are none.
QStringList XdgDataDirs();
// The data home first, then the data folders: the order in which the desktop
// looks for its applications and icons.
QStringList XdgDataSearchPath();

// $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute.
QString XdgConfigHome();
// The folders of $XDG_CONFIG_DIRS that are absolute, or /etc/xdg when there
// are none.
QStringList XdgConfigDirs();

}  // namespace qx
