#pragma once

// main() of the benchmarks that need a desktop: Qt on the offscreen
// platform, a temporary folder for fixtures that also holds the XDG data
// folder (so that desktop entries made there are found), then the runs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>

#include "platform/qt/qt_app.h"

namespace qx::bench {

inline int RunDesktopBenchmarks(int argc, char** argv, QTemporaryDir*& fixturesOut,
                                const std::function<void()>& prepare = {}) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir fixtures;
  fixturesOut = &fixtures;
  QDir().mkpath(fixtures.path() + "/data/applications");
  setenv("XDG_DATA_HOME", qPrintable(fixtures.path() + "/data"), 1);
  qx::PrepareBeforeApplication();
  QApplication app(argc, argv);
  qx::PrepareApplication(app);
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fixturesOut = nullptr;
  return 0;
}

}  // namespace qx::bench
