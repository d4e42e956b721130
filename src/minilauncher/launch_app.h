#pragma once

#include <QString>
#include <functional>

#include "launching/launch_entry.h"
#include "platform/platform.h"
#include "state/shared_state.h"

namespace qx {

// Starts the app of row (1 to 5) as LaunchEntry does and counts a start
// that succeeded, for the find window. beforeMessage runs before each
// message box (the column closes its tip).
void LaunchApp(Platform& platform, const SharedState& state, int row,
               const std::function<void()>& beforeMessage = {});

}  // namespace qx
