// The bar's page loads on the full profile (2970 named groups), whose icons
// are real files of this machine (real_icons.h): the first load of page 1
// with nothing of the icons read yet, later loads of it, a flip to the next
// page, and a flip after the bar sat idle for 10 s with its event loop
// running (the icon theme's and the applications' watches as in the bar),
// and flips with the profile's file spelt otherwise than asked.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <thread>

#include "bar/frm_gp.h"
#include "bench_support.h"
#include "platform/gio/gio_icon_source.h"
#include "real_icons.h"
#include "support/test_platform.h"

namespace {

QTemporaryDir* gFixtures = nullptr;

struct Bar {
  // The profile's file may be spelt otherwise than the bar asks for it, as
  // a copy from a Windows disk can be.
  explicit Bar(qx::IconSource& icons, const QString& spelling = QStringLiteral("Gp.INI"))
      : test(&icons) {
    qx::test::WriteFileBytes(test.folder.filePath(spelling), profile);
    // A profile as the bar finds it: written a while ago, not a moment
    // before; a folder's listing is kept from a few seconds after its change.
    const bool asAsked = spelling == u"Gp.INI";
    std::this_thread::sleep_for(std::chrono::milliseconds(asAsked ? 100 : 3100));
    bar = std::make_unique<qx::FrmGp>(test.platform, test.state);
    bar->Load();
    bar->DrawIconsLeftOpen();
  }
  // The next page, from page 99 back to page 1.
  void Flip() {
    if (test.state.gPage == 99) {
      test.state.gPage = 1;
      bar->LoadGroupPage();
    } else {
      bar->NextPage();
    }
  }
  static inline QByteArray profile;
  qx::test::TestPlatform test;
  std::unique_ptr<qx::FrmGp> bar;
};

void BM_PageLoadCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto icons = std::make_unique<qx::GioIconSource>();
    Bar bar(*icons);
    state.ResumeTiming();
    bar.bar->LoadGroupPage();
  }
}
BENCHMARK(BM_PageLoadCold)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PageLoadWarm(benchmark::State& state) {
  qx::GioIconSource icons;
  Bar bar(icons);
  for (auto _ : state) bar.bar->LoadGroupPage();
}
BENCHMARK(BM_PageLoadWarm)->Unit(benchmark::kMillisecond);

// Every page once first, so that the flips measure pages the bar has shown before.
void ShowEveryPage(Bar& bar) {
  for (int page = 1; page <= 99; ++page) bar.Flip();
}

void BM_PageFlip(benchmark::State& state) {
  qx::GioIconSource icons;
  Bar bar(icons);
  ShowEveryPage(bar);
  for (auto _ : state) bar.Flip();
}
BENCHMARK(BM_PageFlip)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_PageFlipSpeltOtherwise(benchmark::State& state) {
  qx::GioIconSource icons;
  Bar bar(icons, QStringLiteral("Gp.ini"));
  ShowEveryPage(bar);
  for (auto _ : state) bar.Flip();
}
BENCHMARK(BM_PageFlipSpeltOtherwise)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void SitIdle(int ms) {
  QEventLoop idle;
  QTimer::singleShot(ms, &idle, &QEventLoop::quit);
  idle.exec();
}

void BM_PageFlipAfterIdle(benchmark::State& state) {
  // One bar over the repetitions, left to the end of the program.
  static auto* icons = new qx::GioIconSource;
  static auto* bar = [] {
    auto* shown = new Bar(*icons);
    ShowEveryPage(*shown);
    return shown;
  }();
  for (auto _ : state) {
    state.PauseTiming();
    SitIdle(10000);
    state.ResumeTiming();
    bar->Flip();
  }
}
BENCHMARK(BM_PageFlipAfterIdle)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return qx::bench::RunDesktopBenchmarks(argc, argv, gFixtures, [] {
    Bar::profile = qx::bench::FullProfileWithRealIcons(qx::bench::RealIconFiles(
        QStringLiteral(QX_BENCH_DIR "/../data/windows/system/Shell32.dll")));
  });
}
