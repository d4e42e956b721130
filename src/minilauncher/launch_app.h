#pragma once

#include <QString>

#include "launching/launch_entry.h"
#include "platform/platform.h"
#include "state/shared_state.h"

namespace qx {

// Starts the app of row (1 to 5) as LaunchEntry does and counts a start
// that succeeded, for the find window.
void LaunchApp(Platform& platform, const SharedState& state, int row);

// Counts a start of the executable in gStartsFile, when there is one; a
// count that cannot be kept is told on stderr and the start goes on.
void NoteStart(const SharedState& state, const QString& executable);

}  // namespace qx
