#pragma once

#include <QByteArray>
#include <QString>

namespace qx {

// Starting the bar with the desktop session: a desktop entry in the user's
// autostart folder, which every freedesktop session reads at login.

// $XDG_CONFIG_HOME/autostart/qxbar.desktop, with $HOME/.config in place of
// an XDG_CONFIG_HOME that is unset or not absolute.
QString AutostartEntryFile();

// One argument of an entry's Exec line: quoted and escaped so that a
// launcher splits it back into exactly this text.
QString DesktopExecArgument(const QString& argument);

// The entry that starts the program at the given absolute path.
QByteArray AutostartEntry(const QString& program);

// What turning autostart on or off did, in words for the user: on success
// what was written or removed, else why nothing was.
struct AutostartOutcome {
  bool ok = false;
  QString message;
};

// The running program's own file, the one the entry is to start; empty with
// the reason in `error` when it cannot be told.
QString RunningProgramFile(QString* error);

// Writes the entry for `program` whole or not at all, making its folders.
AutostartOutcome TurnAutostartOn(const QString& program);

// Removes the entry; one that is not there is no failure.
AutostartOutcome TurnAutostartOff();

}  // namespace qx
