// Icons of a bar page: 30 lookups over icon files, Windows programs, PNGs
// and desktop entries whose icons come from a theme. Cold is a fresh icon
// source (the files themselves are in the page cache); warm reuses one, as
// the bar does from one page load to the next.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

#include "drawing/file_icon.h"
#include "platform/gio/gio_icon_source.h"
#include "platform/icons_fixtures.h"
#include "platform/qt/qt_surface.h"

namespace {

using namespace qx::testing;

struct Lookup {
  QString file;
  int index = 0;
};

QTemporaryDir* gRoot = nullptr;
std::vector<Lookup> gPage;

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

// Eight icon files, eight programs, seven PNGs and seven desktop entries.
void MakePage() {
  const QString root = gRoot->path();
  const QString theme = root + "/data/icons/hicolor";
  Write(theme + "/index.theme",
        "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,48x48/apps,scalable/apps\n"
        "[16x16/apps]\nSize=16\n[48x48/apps]\nSize=48\n"
        "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=512\n");
  for (int i = 0; i < 8; ++i) {
    const QString ico = root + QString("/icons/%1.ico").arg(i);
    Write(ico,
          MakeIco({SolidDib(48, 0x102030u * i), SolidDib(32, 0x405060), SolidDib(16, 0x708090)}));
    gPage.push_back({ico, 0});
    const QString exe = root + QString("/programs/%1.exe").arg(i);
    Write(exe, MakePe({{1, {SolidDib(32, 0x111111), SolidDib(16, 0x222222u * i)}},
                       {2, {SolidDib(16, 0x333333)}},
                       {3, {SolidPng(32, Qt::blue)}}}));
    gPage.push_back({exe, i % 3});
  }
  for (int i = 0; i < 7; ++i) {
    const QString png = root + QString("/pictures/%1.png").arg(i);
    Write(png, SolidPng(i % 2 == 0 ? 16 : 48, QColor::fromRgb(0x203040u * i)));
    gPage.push_back({png, 0});
    const QString name = QString("bench-app-%1").arg(i);
    Write(theme + (i % 2 == 0 ? "/16x16/apps/" : "/48x48/apps/") + name + ".png",
          SolidPng(i % 2 == 0 ? 16 : 48, Qt::red));
    const QString entry = root + "/entries/" + name + ".desktop";
    Write(entry, ("[Desktop Entry]\nType=Application\nExec=true\nIcon=" + name + "\n").toUtf8());
    gPage.push_back({entry, 0});
  }
}

void LoadPage(qx::IconSource& icons, benchmark::State& state) {
  int found = 0;
  for (const Lookup& lookup : gPage)
    found += icons.SmallIcon(lookup.file, lookup.index).has_value();
  if (found != static_cast<int>(gPage.size())) state.SkipWithError("an icon was not found");
}

void BM_PageOfIconsCold(benchmark::State& state) {
  for (auto _ : state) {
    qx::GioIconSource icons(QStringLiteral("hicolor"));
    LoadPage(icons, state);
  }
  state.counters["lookups"] = static_cast<double>(gPage.size());
}
BENCHMARK(BM_PageOfIconsCold)->Unit(benchmark::kMillisecond);

void BM_PageOfIconsWarm(benchmark::State& state) {
  qx::GioIconSource icons(QStringLiteral("hicolor"));
  LoadPage(icons, state);
  for (auto _ : state) LoadPage(icons, state);
  state.counters["lookups"] = static_cast<double>(gPage.size());
}
BENCHMARK(BM_PageOfIconsWarm)->Unit(benchmark::kMillisecond);

// The bar's whole step: lookups and drawing 30 icons along a 632 × 20 bar.
void BM_DrawPageWarm(benchmark::State& state) {
  qx::GioIconSource icons(QStringLiteral("hicolor"));
  qx::QtSurface bar(632, 20, qx::kFaceGrey);
  for (auto _ : state) {
    for (size_t slot = 0; slot < gPage.size(); ++slot) {
      qx::DrawFileIcon(bar, icons, 18 * static_cast<int>(slot + 1) - 16, 2, gPage[slot].file,
                       gPage[slot].index);
    }
  }
}
BENCHMARK(BM_DrawPageWarm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gRoot = new QTemporaryDir();
  // A desktop of the benchmark's own, in place before GIO first reads it.
  setenv("XDG_DATA_HOME", QFile::encodeName(gRoot->path() + "/data").constData(), 1);
  setenv("XDG_DATA_DIRS", QFile::encodeName(gRoot->path() + "/sys").constData(), 1);
  setenv("XDG_CONFIG_HOME", QFile::encodeName(gRoot->path() + "/config").constData(), 1);
  setenv("GIO_USE_VFS", "local", 1);
  QApplication app(argc, argv);
  MakePage();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete gRoot;
  return 0;
}
