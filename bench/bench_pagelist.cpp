// Opening the page list on a profile with all 99 pages named: from the left
// click on the bar's page number to the list shown with its ten rows drawn.
// Warm: the profile files are in the page cache and the store's cache.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "bar/frm_gp.h"
#include "bench_support.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace {

QTemporaryDir* gFixtures = nullptr;

QByteArray AllPagesNamed() {
  QString ini;
  for (int p = 1; p <= 99; ++p) ini += QStringLiteral("[Pg%1]\r\nName=ページの名前%1\r\n").arg(p);
  return qx::test::Cp932(ini);
}

QWidget* ShownList() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == QStringLiteral("ページ一覧")) return w;
  }
  return nullptr;
}

void BM_OpenPageListWarm(benchmark::State& state) {
  qx::test::TestPlatform test;
  test.screen.colours = 256;
  qx::test::WriteFileBytes(test.PgIni(), AllPagesNamed());
  qx::FrmGp bar(test.platform, test.state);
  bar.Load();
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    Clock::time_point shown;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* list = ShownList();
      if (!list) return;
      shown = Clock::now();
      poll.stop();
      QTest::keyClick(list, Qt::Key_Escape);
    });
    poll.start();
    const Clock::time_point clicked = Clock::now();
    qx::test::Click(bar.Window(), 549, 9);
    state.SetIterationTime(std::chrono::duration<double>(shown - clicked).count());
  }
}
BENCHMARK(BM_OpenPageListWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qx::bench::RunDesktopBenchmarks(argc, argv, gFixtures); }
