#pragma once

#include <QString>

#include "platform/platform.h"
#include "state/shared_state.h"

namespace qx {

// Starts the app of row (1 to 5) in its working folder by the shell's default
// action, or as a command line when the shell finds no such file, and shows
// every failure in a stop message box. The working folder stays the current
// folder, so that an app without one starts where the last one did. What
// the shell says stops the start is its one message; a start in a folder
// of its own does not enter the row's folder.
void LaunchApp(Platform& platform, const SharedState& state, int row);

// The message for a failed open: a result code of 32 or below.
QString LaunchFailureText(int result);

}  // namespace qx
