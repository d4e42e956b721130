// The bar's page load with 30 named groups whose icons come from PNG and ICO
// files and from programs known by their desktop entries: the first load
// (nothing of the icons read yet) and later loads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "bar/frm_gp.h"
#include "bench_support.h"
#include "platform/gio/gio_icon_source.h"
#include "platform/qt/qt_app.h"
#include "support/test_platform.h"

namespace {

QTemporaryDir* gFixtures = nullptr;

QString MakeIcon(const QString& name, QRgb colour) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(colour);
  const QString path = gFixtures->path() + "/" + name;
  image.save(path);
  return path;
}

QString MakeProgramWithEntry(int n, const QString& iconPath) {
  const QString program = gFixtures->path() + QStringLiteral("/tool%1").arg(n);
  qx::test::WriteFileBytes(program, "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString entry =
      gFixtures->path() + QStringLiteral("/data/applications/qx-bench-tool%1.desktop").arg(n);
  qx::test::WriteFileBytes(entry, QStringLiteral("[Desktop Entry]\nType=Application\nName=T\n"
                                                 "Exec=%1\nIcon=%2\n")
                                      .arg(program, iconPath)
                                      .toUtf8());
  return program;
}

QByteArray MixedPage() {
  QByteArray ini;
  for (int slot = 1; slot <= 30; ++slot) {
    QString icon;
    switch (slot % 3) {
      case 0:
        icon = MakeIcon(QStringLiteral("g%1.png").arg(slot), qRgb(255, slot * 8, 0));
        break;
      case 1:
        icon = MakeIcon(QStringLiteral("g%1.ico").arg(slot), qRgb(0, slot * 8, 255));
        break;
      default:
        icon = MakeProgramWithEntry(
            slot, MakeIcon(QStringLiteral("e%1.png").arg(slot), qRgb(0, 255, slot * 8)));
        break;
    }
    ini +=
        qx::test::Cp932(QStringLiteral("[Gp%1]\r\nGpName=グループ%1\r\nIconName=%2\r\nIconNo=0\r\n")
                            .arg(slot)
                            .arg(icon));
  }
  return ini;
}

struct Bar {
  explicit Bar(qx::IconSource& icons) : test(&icons) {
    qx::test::WriteFileBytes(test.GpIni(), page);
    bar = std::make_unique<qx::FrmGp>(test.platform, test.state);
    bar->Load();
  }
  static inline QByteArray page;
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
BENCHMARK(BM_PageLoadCold)->Unit(benchmark::kMillisecond);

void BM_PageLoadWarm(benchmark::State& state) {
  qx::GioIconSource icons;
  Bar bar(icons);
  for (auto _ : state) bar.bar->LoadGroupPage();
}
BENCHMARK(BM_PageLoadWarm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qx::bench::RunDesktopBenchmarks(argc, argv, gFixtures, [] { Bar::page = MixedPage(); });
}
