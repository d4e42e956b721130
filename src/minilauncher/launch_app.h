#pragma once

#include <QString>

#include "launching/launch_entry.h"
#include "platform/platform.h"
#include "state/shared_state.h"

namespace qx {

// Starts the app of row (1 to 5) as LaunchEntry does and counts a start
// that succeeded, for the find window.
void LaunchApp(Platform& platform, const SharedState& state, int row);

}  // namespace qx
