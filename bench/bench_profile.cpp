// The profile store on a full Gp.INI (2970 named groups with ten apps each)
// and on a foreign one at the size limits.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "profile/ini_cache.h"
#include "profile/ini_document.h"
#include "profile/ini_store.h"
#include "profile/large_profiles.h"
#include "profile/schema.h"

namespace {

struct Profile {
  explicit Profile(const QByteArray& bytes) {
    file = dir.filePath(QStringLiteral("Gp.INI"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0) std::abort();
    out.close();
    // A file as the bar finds it: written a while ago, not a moment before.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  QTemporaryDir dir;
  QString file;
};

Profile& SharedProfile() {
  static Profile profile(qx::testing::FullGpIni());
  return profile;
}

// The harder form of the foreign profile: every one of its million keys is
// another pair of kanji, so no key is like the one before.
QByteArray DistinctKanjiGpIni() {
  QByteArray bytes = "[Gp1]\r\n";
  bytes.reserve(qx::testing::kKatakanaLines * 7 + 64);
  const auto kanji = [](int n) {
    const int trail = 0x40 + n % 188;
    const char pair[2] = {static_cast<char>(0x89 + n / 188),
                          static_cast<char>(trail >= 0x7F ? trail + 1 : trail)};
    return QByteArray(pair, 2);
  };
  for (int i = 0; i < qx::testing::kKatakanaLines; ++i)
    bytes += kanji(i / 2048) + kanji(i % 2048) + "=\r\n";
  bytes += "AppName1=App 1\r\n[Gp2]\r\nGpName=After\r\n";
  return bytes;
}

Profile& KanjiProfile() {
  static Profile profile(DistinctKanjiGpIni());
  return profile;
}

Profile& KatakanaProfile() {
  static Profile profile(qx::testing::KatakanaGpIni());
  return profile;
}

// Bytes the process holds from malloc, small blocks and mapped ones alike.
qint64 HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<qint64>(info.uordblks + info.hblkhd);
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

// What the cached profile costs beyond its own bytes: after the first page,
// and after every page has been read once.
void BM_CachedProfileMemory(benchmark::State& state) {
  const QString& file = SharedProfile().file;
  const qint64 fileBytes = QFile(file).size();
  for (auto _ : state) {
    qx::ini::SharedCache().Clear();
    const qint64 before = HeapInUse();
    benchmark::DoNotOptimize(ReadPage(file, 1));
    const qint64 firstPage = HeapInUse() - before;
    for (int page = 1; page <= qx::kPageCount; ++page)
      benchmark::DoNotOptimize(ReadPage(file, page));
    const qint64 allPages = HeapInUse() - before;
    state.counters["file_KiB"] = static_cast<double>(fileBytes) / 1024;
    state.counters["extra_page1_KiB"] = static_cast<double>(firstPage - fileBytes) / 1024;
    state.counters["extra_all_KiB"] = static_cast<double>(allPages - fileBytes) / 1024;
  }
}
BENCHMARK(BM_CachedProfileMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Splitting and indexing the full profile, without reading the file.
void BM_FirstParse(benchmark::State& state) {
  const QByteArray bytes = qx::testing::FullGpIni();
  for (auto _ : state) {
    const qx::ini::IniDocument document(bytes);
    benchmark::DoNotOptimize(document.Bytes().constData());
  }
}
BENCHMARK(BM_FirstParse)->Unit(benchmark::kMillisecond);

// One value of a cached profile.
void BM_ReadWarm(benchmark::State& state) {
  const QString& file = SharedProfile().file;
  const QString section = qx::GroupSection(1500);
  qx::ReadIni(section, qx::kGpName, file);
  for (auto _ : state) benchmark::DoNotOptimize(qx::ReadIni(section, qx::kIconNo, file));
}
BENCHMARK(BM_ReadWarm)->Unit(benchmark::kMicrosecond);

// The foreign profile: an app key after a million non-ASCII keys, a key
// that is not there, and the mini launcher's fifteen reads of that group.
void BM_KatakanaReadWarm(benchmark::State& state) {
  const QString& file = KatakanaProfile().file;
  const QString key = state.range(0) == 0 ? QStringLiteral("AppName1") : QStringLiteral("ｲ");
  qx::ReadIni(QStringLiteral("Gp1"), qx::kGpName, file);
  for (auto _ : state) benchmark::DoNotOptimize(qx::ReadIni(QStringLiteral("Gp1"), key, file));
}
BENCHMARK(BM_KatakanaReadWarm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KatakanaMiniLauncherWarm(benchmark::State& state) {
  const QString& file = KatakanaProfile().file;
  const QString section = QStringLiteral("Gp1");
  qx::ReadIni(section, qx::kGpName, file);
  for (auto _ : state) {
    qsizetype sum = 0;
    for (int k = 1; k <= 5; ++k) {
      for (const char* key : {"AppName", "ExeName", "WorkDir"})
        sum += qx::ReadIni(section, QLatin1StringView(key) + QString::number(k), file).size();
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_KatakanaMiniLauncherWarm)->Unit(benchmark::kMillisecond);

// The first read of the foreign profile: the file read, split and indexed.
void BM_KatakanaReadCold(benchmark::State& state) {
  const QString& file = KatakanaProfile().file;
  for (auto _ : state) {
    qx::ini::SharedCache().Clear();
    benchmark::DoNotOptimize(qx::ReadIni(QStringLiteral("Gp2"), qx::kGpName, file));
  }
}
BENCHMARK(BM_KatakanaReadCold)->Unit(benchmark::kMillisecond);

// The first read and a warm one of the profile whose million keys all differ.
void BM_DistinctKanjiReadCold(benchmark::State& state) {
  const QString& file = KanjiProfile().file;
  for (auto _ : state) {
    qx::ini::SharedCache().Clear();
    benchmark::DoNotOptimize(qx::ReadIni(QStringLiteral("Gp2"), qx::kGpName, file));
  }
}
BENCHMARK(BM_DistinctKanjiReadCold)->Unit(benchmark::kMillisecond);

void BM_DistinctKanjiReadWarm(benchmark::State& state) {
  const QString& file = KanjiProfile().file;
  qx::ReadIni(QStringLiteral("Gp1"), qx::kGpName, file);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qx::ReadIni(QStringLiteral("Gp1"), QStringLiteral("AppName1"), file));
  }
}
BENCHMARK(BM_DistinctKanjiReadWarm)->Unit(benchmark::kMillisecond);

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
