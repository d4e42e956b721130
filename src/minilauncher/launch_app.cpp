#include "minilauncher/launch_app.h"

#include <cstdio>

#include "launching/start_counts.h"

namespace qx {

void LaunchApp(Platform& platform, const SharedState& state, int row) {
  const auto r = static_cast<size_t>(row);
  if (LaunchEntry(platform, state.gExeNames[r], state.gWorkDirs[r])) {
    NoteStart(state, state.gExeNames[r]);
  }
}

void NoteStart(const SharedState& state, const QString& executable) {
  if (state.gStartsFile.isEmpty() || executable.isEmpty()) return;
  QString error;
  if (!CountStart(state.gStartsFile, executable, &error)) {
    std::fprintf(stderr, "qxbar: %s\n", qPrintable(error));
  }
}

}  // namespace qx
