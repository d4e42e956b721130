// Swapping two groups of ten apps on a full Gp.INI: 2970 groups of ten apps.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "bar/frm_gp.h"
#include "bench_support.h"
#include "profile/ini_store.h"
#include "profile/schema.h"
#include "support/test_platform.h"
#include "swap/frm_kokan.h"

namespace {

// Times the exchange of groups 1 and 2 at two levels: the bare store call on the file, and the
// dialog's swap with a loaded bar behind it. Each benchmark writes the same generated profile into
// its own test platform before its loop. The file is not rewritten between iterations, so each
// swap works on what the previous one left.
QTemporaryDir* gFixtures = nullptr;

// The ten app entries repeat unchanged in every group; only name, icon path and icon index differ,
// with IconNo cycling 0 to 6 (group 6 gets 6, group 7 gets 0).
QByteArray FullGpIni() {
  QByteArray bytes = "[Settei]\r\nUpDown=T\r\nHyoji=F\r\n";
  for (int g = 1; g <= qx::kGroupCount; ++g) {
    const QByteArray n = QByteArray::number(g);
    bytes += "[Gp" + n + "]\r\nGpName=Group " + n + "\r\nIconName=/usr/share/tools/tool" + n +
             ".png\r\nIconNo=" + QByteArray::number(g % 7) + "\r\n";
    for (int k = 1; k <= 10; ++k) {
      const QByteArray a = QByteArray::number(k);
      bytes += "AppName" + a + "=Application " + a + "\r\nExeName" + a + "=/opt/app" + a +
               "/bin/app" + a + "\r\nWorkDir" + a + "=/opt/app" + a + "\r\n";
    }
  }
  return bytes;
}

// The store's exchange alone: one locked read, edit and durable replace.
void BM_SwapIniSections(benchmark::State& state) {
  qx::test::TestPlatform test;
  qx::test::WriteFileBytes(test.GpIni(), FullGpIni());
  // Lets the file age, so the first iteration does not meet one written a moment ago.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (auto _ : state) {
    if (!qx::SwapIniSections(QStringLiteral("Gp1"), QStringLiteral("Gp2"), test.GpIni()).ok) {
      state.SkipWithError("swap failed");
    }
  }
}
BENCHMARK(BM_SwapIniSections)->Unit(benchmark::kMillisecond);

// The dialog's swap: the exchange, the page's 30 names and the two cells.
void BM_SwapGroupsOfThePage(benchmark::State& state) {
  qx::test::TestPlatform test;
  qx::test::WriteFileBytes(test.GpIni(), FullGpIni());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  qx::FrmGp bar(test.platform, test.state);
  // An error set before the loop makes it run no iterations, so nothing is timed without a bar.
  if (!bar.Load()) state.SkipWithError("no bar");
  for (auto _ : state) {
    // Building and filling the dialog stays off the clock.
    state.PauseTiming();
    qx::FrmKokan dialog(test.platform, test.state, bar.Window());
    dialog.Load();
    dialog.Txt(1).SetText(QStringLiteral("1"));
    dialog.Txt(2).SetText(QStringLiteral("2"));
    state.ResumeTiming();
    dialog.SwapGroups();
  }
}
BENCHMARK(BM_SwapGroupsOfThePage)->Unit(benchmark::kMillisecond);

}  // namespace

// The runner points gFixtures at its temporary folder and resets it to null before returning.
int main(int argc, char** argv) { return qx::bench::RunDesktopBenchmarks(argc, argv, gFixtures); }
