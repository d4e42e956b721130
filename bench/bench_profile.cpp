// The profile store on a full Gp.INI: 2970 named groups with ten apps each.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "profile/ini_cache.h"
#include "profile/ini_store.h"
#include "profile/schema.h"

namespace {

QByteArray FullGpIni() {
  QByteArray bytes = "[Settei]\r\nUpDown=T\r\nHyoji=F\r\n";
  for (int g = 1; g <= qx::kGroupCount; ++g) {
    const QByteArray n = QByteArray::number(g);
    bytes += "[Gp" + n + "]\r\nGpName=Group " + n + "\r\nIconName=C:\\Program Files\\Tools\\tool" +
             n + ".exe\r\nIconNo=" + QByteArray::number(g % 7) + "\r\n";
    for (int k = 1; k <= 10; ++k) {
      const QByteArray a = QByteArray::number(k);
      bytes += "AppName" + a + "=Application " + a + "\r\nExeName" + a + "=C:\\Program Files\\App" +
               a + "\\app" + a + ".exe\r\nWorkDir" + a + "=C:\\Program Files\\App" + a + "\r\n";
    }
  }
  return bytes;
}

struct Profile {
  Profile() {
    file = dir.filePath(QStringLiteral("Gp.INI"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(FullGpIni()) < 0) std::abort();
    out.close();
    // A file as the bar finds it: written a while ago, not a moment before.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  QTemporaryDir dir;
  QString file;
};

Profile& SharedProfile() {
  static Profile profile;
  return profile;
}

// One bar page: name, icon file and icon index of its 30 groups.
int ReadPage(const QString& file, int page) {
  int sum = 0;
  for (int slot = 1; slot <= qx::kGroupsPerPage; ++slot) {
    const QString section = qx::GroupSection(qx::GroupNumber(page, slot));
    sum += static_cast<int>(qx::ReadIni(section, qx::kGpName, file).size());
    sum += static_cast<int>(qx::ReadIni(section, qx::kIconName, file).size());
    sum += qx::IniWholeNumber(qx::ReadIni(section, qx::kIconNo, file));
  }
  return sum;
}

void BM_BarPage90ReadsWarm(benchmark::State& state) {
  const QString& file = SharedProfile().file;
  ReadPage(file, 1);
  int page = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ReadPage(file, page++ % qx::kPageCount + 1));
}
BENCHMARK(BM_BarPage90ReadsWarm)->Unit(benchmark::kMicrosecond);

// The same page after the file changed: the first read parses it again.
void BM_BarPage90ReadsCold(benchmark::State& state) {
  const QString& file = SharedProfile().file;
  for (auto _ : state) {
    qx::ini::SharedCache().Clear();
    benchmark::DoNotOptimize(ReadPage(file, 50));
  }
}
BENCHMARK(BM_BarPage90ReadsCold)->Unit(benchmark::kMicrosecond);

// One durable write: read under the lock, edit, write, flush, rename, flush the folder.
void BM_WriteIniDurable(benchmark::State& state) {
  const QString& file = SharedProfile().file;
  int i = 0;
  for (auto _ : state) {
    const qx::IniResult result =
        qx::WriteIni(qx::GroupSection(1500), qx::kGpName, QString::number(i++ % 10), file);
    if (!result.ok) state.SkipWithError(result.error.toStdString().c_str());
  }
}
BENCHMARK(BM_WriteIniDurable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
