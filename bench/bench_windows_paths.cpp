// A bar page of a profile brought from Windows: 30 group icons named by
// Windows paths (Windows programs and icon files on drive C of a Wine
// prefix, spelt in other letter cases, and the Windows folder's SHELL32.DLL
// that the stand-in library answers), drawn against the same page named by
// the Linux paths they resolve to. The Windows page must stay within 1.2
// times the Linux one: its paths are resolved at every draw.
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
#include "platform/linux/windows_paths.h"
#include "platform/qt/qt_surface.h"

namespace {

using namespace qx::testing;

struct Cell {
  QString windowsPath;
  QString linuxPath;
  int index = 0;
};

QTemporaryDir* gRoot = nullptr;
std::vector<Cell> gPage;

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

QString StandIn() { return gRoot->path() + "/standin"; }

qx::WinePrefix Prefix() { return qx::UserWinePrefix(StandIn(), QStringLiteral("C:\\WINDOWS")); }

// Ten programs, ten icon files and ten icons of the stand-in library.
void MakePage() {
  const QString root = gRoot->path();
  const QString driveC = root + "/prefix/drive_c";
  QDir().mkpath(root + "/prefix/dosdevices");
  if (!QFile::link("../drive_c", root + "/prefix/dosdevices/c:")) std::abort();
  Write(StandIn() + "/system/Shell32.dll",
        MakePe({{1, {SolidDib(16, 0x123456)}}, {2, {SolidDib(16, 0x654321)}}}));
  for (int i = 0; i < 10; ++i) {
    const QString exe = driveC + QString("/Program Files/App%1/app.exe").arg(i);
    Write(exe, MakePe({{1, {SolidDib(32, 0x111111), SolidDib(16, 0x222222u * i)}}}));
    gPage.push_back({QString("C:\\PROGRAM FILES\\APP%1\\APP.EXE").arg(i), exe, 0});
    const QString ico = driveC + QString("/Icons/tool%1.ico").arg(i);
    Write(ico, MakeIco({SolidDib(32, 0x405060), SolidDib(16, 0x708090u + i)}));
    gPage.push_back({QString("C:\\Icons\\tool%1.ico").arg(i), ico, 0});
    gPage.push_back({QStringLiteral("C:\\WINDOWS\\SYSTEM\\SHELL32.DLL"),
                     StandIn() + "/system/Shell32.dll", i % 2});
  }
  for (const Cell& cell : gPage) {
    if (qx::ResolveWindowsPath(cell.windowsPath, Prefix()).path != cell.linuxPath) std::abort();
  }
}

void DrawPage(benchmark::State& state, bool windowsPaths) {
  qx::GioIconSource icons(QStringLiteral("hicolor"));
  icons.SetWinePrefix(Prefix);
  qx::QtSurface bar(632, 20, qx::kFaceGrey);
  const auto draw = [&] {
    for (size_t slot = 0; slot < gPage.size(); ++slot) {
      const Cell& cell = gPage[slot];
      qx::DrawFileIcon(bar, icons, 18 * static_cast<int>(slot + 1) - 16, 2,
                       windowsPaths ? cell.windowsPath : cell.linuxPath, cell.index);
    }
  };
  draw();
  // Every cell shows its icon.
  for (size_t slot = 0; slot < gPage.size(); ++slot) {
    if (bar.Pixel(18 * static_cast<int>(slot + 1) - 16 + 8, 10) == qx::kFaceGrey) {
      state.SkipWithError("a cell shows no icon");
      return;
    }
  }
  for (auto _ : state) draw();
  state.counters["cells"] = static_cast<double>(gPage.size());
}

void BM_DrawPageLinuxPaths(benchmark::State& state) { DrawPage(state, false); }
BENCHMARK(BM_DrawPageLinuxPaths)->Unit(benchmark::kMicrosecond);

void BM_DrawPageWindowsPaths(benchmark::State& state) { DrawPage(state, true); }
BENCHMARK(BM_DrawPageWindowsPaths)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gRoot = new QTemporaryDir();
  setenv("XDG_DATA_HOME", QFile::encodeName(gRoot->path() + "/data").constData(), 1);
  setenv("XDG_DATA_DIRS", QFile::encodeName(gRoot->path() + "/sys").constData(), 1);
  setenv("XDG_CONFIG_HOME", QFile::encodeName(gRoot->path() + "/config").constData(), 1);
  setenv("WINEPREFIX", QFile::encodeName(gRoot->path() + "/prefix").constData(), 1);
  setenv("GIO_USE_VFS", "local", 1);
  QApplication app(argc, argv);
  MakePage();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete gRoot;
  return 0;
}
