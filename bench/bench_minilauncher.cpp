// Opening a mini launcher: from a left click on a named group of the bar to
// the column shown with its five icons drawn, with solid test icons and with
// icons read from real files (PNG, ICO, a desktop entry, a program known by
// its desktop entry, an image of the system's icon theme).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "bar/frm_gp.h"
#include "bench_support.h"
#include "minilauncher/form_app.h"
#include "platform/gio/gio_icon_source.h"
#include "platform/qt/qt_app.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace {

QTemporaryDir* gFixtures = nullptr;

QString Fixture(const QString& name) { return gFixtures->path() + "/" + name; }

QString MakeIcon(const QString& name, QRgb colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  image.save(Fixture(name));
  return Fixture(name);
}

QString MakeProgramWithEntry(const QString& name, const QString& iconPath) {
  const QString program = Fixture(name);
  qx::test::WriteFileBytes(program, "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qx::test::WriteFileBytes(
      Fixture("data/applications/qx-bench-" + name + ".desktop"),
      QStringLiteral("[Desktop Entry]\nType=Application\nName=B\nExec=%1\nIcon=%2\n")
          .arg(program, iconPath)
          .toUtf8());
  return program;
}

QString MakeDesktopEntry(const QString& name, const QString& iconPath) {
  const QString entry = Fixture(name);
  qx::test::WriteFileBytes(
      entry, QStringLiteral("[Desktop Entry]\nType=Application\nName=E\nExec=true\nIcon=%1\n")
                 .arg(iconPath)
                 .toUtf8());
  return entry;
}

// The system's own icon where there is one, else one of ours.
QString SystemIcon() {
  const QString adwaita = QStringLiteral("/usr/share/icons/Adwaita/16x16/places/folder-open.png");
  return QFile::exists(adwaita) ? adwaita : MakeIcon("system.png", qRgb(9, 9, 9));
}

QStringList RealIconFiles() {
  return {MakeIcon("a.png", qRgb(255, 0, 0)), MakeIcon("b.ico", qRgb(0, 0, 255)),
          MakeProgramWithEntry("tool", MakeIcon("c.png", qRgb(0, 255, 0))),
          MakeDesktopEntry("d.desktop", MakeIcon("d.png", qRgb(255, 255, 0))), SystemIcon()};
}

QByteArray GroupOne(const QStringList& executables) {
  QString ini = QStringLiteral("[Gp1]\r\nGpName=グループ\r\n");
  for (int k = 1; k <= executables.size(); ++k) {
    ini += QStringLiteral("AppName%1=アプリ%1\r\nExeName%1=%2\r\nWorkDir%1=/tmp\r\n")
               .arg(k)
               .arg(executables[k - 1]);
  }
  return qx::test::Cp932(ini);
}

struct Bar {
  Bar(qx::IconSource* icons, const QByteArray& gpIni) : test(icons) {
    qx::test::WriteFileBytes(test.GpIni(), gpIni);
    bar = std::make_unique<qx::FrmGp>(test.platform, test.state);
    bar->Load();
  }
  qx::test::TestPlatform test;
  std::unique_ptr<qx::FrmGp> bar;
};

// The centre of every row's icon box is drawn over.
bool AllIconsDrawn(qx::FormApp& column) {
  for (int row = 1; row <= qx::kMiniLauncherRows; ++row) {
    if (column.Window().Canvas().Pixel(9, qx::IconBoxTop(row) + 7) == qx::kFaceGrey) return false;
  }
  return true;
}

// One opening per iteration: the click on cell 1, the column loaded, shown
// and painted; closing it again is not timed.
void OpenAndClose(benchmark::State& state, Bar& bar) {
  for (auto _ : state) {
    qx::test::Click(bar.bar->Window(), 9, 9);
    bar.test.desktop.DoEvents();
    state.PauseTiming();
    qx::FormApp* column = bar.bar->MiniLauncher();
    if (!bar.test.state.gAppOpen || column == nullptr || !column->Window().IsVisible() ||
        !AllIconsDrawn(*column)) {
      state.SkipWithError("the mini launcher did not open with five icons");
      break;
    }
    column->Window().Unload();
    bar.test.desktop.DoEvents();
    state.ResumeTiming();
  }
}

void BM_OpenFromBarClickSolidIcons(benchmark::State& state) {
  const QStringList executables = {"/apps/1", "/apps/2", "/apps/3", "/apps/4", "/apps/5"};
  Bar bar(nullptr, GroupOne(executables));
  for (const QString& file : executables) {
    bar.test.fakeIcons.iconsByFileAndIndex[{file, 0}] = qx::SolidIcon(0x3366CC);
  }
  OpenAndClose(state, bar);
}
BENCHMARK(BM_OpenFromBarClickSolidIcons)->Unit(benchmark::kMillisecond);

void BM_OpenFromBarClickRealIconsWarm(benchmark::State& state) {
  qx::GioIconSource icons;
  Bar bar(&icons, GroupOne(RealIconFiles()));
  OpenAndClose(state, bar);
}
BENCHMARK(BM_OpenFromBarClickRealIconsWarm)->Unit(benchmark::kMillisecond);

// Every opening with a fresh icon source: nothing of the files read before.
void BM_OpenFromBarClickRealIconsCold(benchmark::State& state) {
  const QByteArray gpIni = GroupOne(RealIconFiles());
  for (auto _ : state) {
    state.PauseTiming();
    auto icons = std::make_unique<qx::GioIconSource>();
    auto bar = std::make_unique<Bar>(icons.get(), gpIni);
    state.ResumeTiming();
    qx::test::Click(bar->bar->Window(), 9, 9);
    bar->test.desktop.DoEvents();
    state.PauseTiming();
    qx::FormApp* column = bar->bar->MiniLauncher();
    if (column == nullptr || !bar->test.state.gAppOpen || !AllIconsDrawn(*column)) {
      state.SkipWithError("the mini launcher did not open with five icons");
    }
    bar.reset();
    icons.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenFromBarClickRealIconsCold)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qx::bench::RunDesktopBenchmarks(argc, argv, gFixtures); }
