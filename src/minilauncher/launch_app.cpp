#include "minilauncher/launch_app.h"

#include "launching/start_counts.h"

namespace qx {

void LaunchApp(Platform& platform, const SharedState& state, int row,
               const std::function<void()>& beforeMessage) {
  const auto r = static_cast<size_t>(row);
  if (LaunchEntry(platform, state.gExeNames[r], state.gWorkDirs[r], beforeMessage)) {
    NoteStart(state.gStartsFile, state.gExeNames[r]);
  }
}

}  // namespace qx
