// Opening the filer on a folder of 10,000 files: from creating the window to
// its first screen drawn with the file list filled, with the programs
// pattern it opens with and after choosing every file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "bench_support.h"
#include "filer/frm_filer.h"
#include "support/test_platform.h"

namespace {

QTemporaryDir* gFixtures = nullptr;
constexpr int kFiles = 10000;

// Every tenth file a program, the rest documents of a few kinds.
QString MakeFolder() {
  const QString folder = gFixtures->path() + "/many";
  QDir().mkpath(folder);
  const char* kinds[] = {".txt", ".png", ".pdf", ".html"};
  for (int i = 0; i < kFiles; ++i) {
    const QString name = i % 10 == 0 ? QStringLiteral("Program%1.exe").arg(i)
                                     : QStringLiteral("document %1%2").arg(i).arg(kinds[i % 4]);
    QFile file(folder + "/" + name);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
  }
  return folder;
}

void OpenFiler(benchmark::State& state, bool everyFile) {
  static const QString folder = MakeFolder();
  const QString before = QDir::currentPath();
  QDir::setCurrent(folder);
  qx::test::TestPlatform test;
  int listed = 0;
  for (auto _ : state) {
    auto filer = std::make_unique<qx::FrmFiler>(test.platform, test.state);
    filer->Open();
    if (everyFile) filer->Combo1->SetText(QStringLiteral("*.*"));
    QApplication::processEvents();
    listed = filer->File1->ListCount();
    state.PauseTiming();
    filer.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["listed"] = listed;
  QDir::setCurrent(before);
}

void BM_OpenFilerOnTenThousandFiles(benchmark::State& state) { OpenFiler(state, false); }
void BM_OpenFilerAndListEveryFile(benchmark::State& state) { OpenFiler(state, true); }

BENCHMARK(BM_OpenFilerOnTenThousandFiles)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenFilerAndListEveryFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return qx::bench::RunDesktopBenchmarks(argc, argv, gFixtures); }
