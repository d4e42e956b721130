// Icons of a bar page: 30 lookups over icon files, Windows programs, PNGs
// and desktop entries whose icons come from a theme; and a page of 30 bare
// commands and command lines whose programs are on the search path. Cold is a fresh icon
// source (the files themselves are in the page cache); warm reuses one, as
// the bar does from one page load to the next. The page of theme icons runs
// on a large generated theme (bench/make_large_theme.sh) with and without its
// icon-theme.cache, and on Papirus where it is installed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

#include "drawing/file_icon.h"
#include "platform/gio/gio_icon_source.h"
#include "platform/gio/icon_theme.h"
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

// Commands on the search path: ten run by a desktop entry's Exec, five
// known by their desktop id, five with a theme icon of their name, five
// with none (the generic program icon), each bare or with arguments.
std::vector<QString> gCommands;

void MakeCommandPage() {
  const QString root = gRoot->path();
  const QString bin = root + "/bin";
  const QString apps = root + "/data/applications";
  const QString theme = root + "/data/icons/hicolor";
  Write(theme + "/16x16/apps/application-x-executable.png", SolidPng(16, Qt::gray));
  const auto program = [&](const QString& name) {
    Write(bin + "/" + name, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(bin + "/" + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  };
  for (int i = 0; i < 10; ++i) {
    const QString name = QString("bench-run-%1").arg(i);
    program(name);
    Write(theme + "/16x16/apps/" + name + "-icon.png", SolidPng(16, Qt::red));
    Write(apps + "/" + name + ".desktop",
          ("[Desktop Entry]\nType=Application\nExec=" + name + " %F\nIcon=" + name + "-icon\n")
              .toUtf8());
    gCommands.push_back(i % 2 == 0 ? name : name + " --new 'a file.txt'");
  }
  for (int i = 0; i < 5; ++i) {
    const QString name = QString("bench-id-%1").arg(i);
    program(name);
    Write(theme + "/16x16/apps/" + name + "-icon.png", SolidPng(16, Qt::blue));
    // GIO takes an entry only when the program it runs is there.
    const QString wrapper = root + "/wrappers/" + name;
    Write(wrapper, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::ExeOwner);
    Write(apps + "/" + name + ".desktop",
          ("[Desktop Entry]\nType=Application\nExec=" + wrapper + "\nIcon=" + name + "-icon\n")
              .toUtf8());
    gCommands.push_back(name);
  }
  for (int i = 0; i < 10; ++i) {
    const QString name = QString(i < 5 ? "bench-themed-%1" : "bench-plain-%1").arg(i);
    program(name);
    if (i < 5) Write(theme + "/16x16/apps/" + name + ".png", SolidPng(16, Qt::green));
    gCommands.push_back(i % 2 == 0 ? name : name + " -e nano");
  }
  // And five the way the standard terminal is often given.
  for (int i = 0; i < 5; ++i) gCommands.push_back(QString("bench-run-%1 -e nano").arg(i));
  const QByteArray path = QFile::encodeName(bin) + ":" + qgetenv("PATH");
  setenv("PATH", path.constData(), 1);
}

void LoadCommands(qx::IconSource& icons, benchmark::State& state) {
  int found = 0;
  for (const QString& command : gCommands) found += icons.SmallIcon(command, 0).has_value();
  state.counters["found"] = found;
}

// A fresh icon source for each page, as after the installed applications changed.
void BM_PageOfCommandsCold(benchmark::State& state) {
  for (auto _ : state) {
    qx::GioIconSource icons(QStringLiteral("hicolor"));
    LoadCommands(icons, state);
  }
  state.counters["lookups"] = static_cast<double>(gCommands.size());
}
BENCHMARK(BM_PageOfCommandsCold)->Unit(benchmark::kMillisecond);

void BM_PageOfCommandsWarm(benchmark::State& state) {
  qx::GioIconSource icons(QStringLiteral("hicolor"));
  LoadCommands(icons, state);
  for (auto _ : state) LoadCommands(icons, state);
  state.counters["lookups"] = static_cast<double>(gCommands.size());
}
BENCHMARK(BM_PageOfCommandsWarm)->Unit(benchmark::kMillisecond);

void BM_DrawPageOfCommandsWarm(benchmark::State& state) {
  qx::GioIconSource icons(QStringLiteral("hicolor"));
  qx::QtSurface bar(632, 20, qx::kFaceGrey);
  for (auto _ : state) {
    for (size_t slot = 0; slot < gCommands.size(); ++slot) {
      qx::DrawFileIcon(bar, icons, 18 * static_cast<int>(slot + 1) - 16, 2, gCommands[slot], 0);
    }
  }
}
BENCHMARK(BM_DrawPageOfCommandsWarm)->Unit(benchmark::kMillisecond);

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

// A page of 30 desktop entries whose icons a theme names.
struct ThemePage {
  QString theme;
  QStringList entries;
  QStringList names;
  QString unavailable;  // why the theme could not be had
};
ThemePage gLargePlain{"qxlarge-plain", {}, {}, {}};
ThemePage gLargeCached{"qxlarge-cached", {}, {}, {}};
ThemePage gPapirus{"Papirus", {}, {}, {}};

void MakeEntries(ThemePage& page) {
  for (const QString& name : page.names) {
    const QString entry = gRoot->path() + "/entries/" + page.theme + "-" + name + ".desktop";
    Write(entry, ("[Desktop Entry]\nType=Application\nExec=true\nIcon=" + name + "\n").toUtf8());
    page.entries << entry;
  }
}

void MakeLargeTheme(ThemePage& page, bool cached) {
  if (cached && QStandardPaths::findExecutable("gtk-update-icon-cache").isEmpty()) {
    page.unavailable = "gtk-update-icon-cache is not installed";
    return;
  }
  const QString png = gRoot->path() + "/large.png";
  Write(png, SolidPng(16, Qt::green));
  QStringList arguments{QString(QX_BENCH_DIR) + "/make_large_theme.sh",
                        gRoot->path() + "/data/icons", page.theme, png};
  if (cached) arguments << "--cache";
  if (QProcess::execute("bash", arguments) != 0) {
    page.unavailable = "make_large_theme.sh failed";
    return;
  }
  for (int i = 0; i < 30; ++i) page.names << QString("qx-large-%1").arg(i);
  MakeEntries(page);
}

// The first 30 application icons of Papirus' 16 × 16 folder, from the
// system's data folder.
void FindPapirus(ThemePage& page) {
  const QString apps = "/usr/share/icons/Papirus/16x16/apps";
  const QStringList files = QDir(apps).entryList({"*.svg"}, QDir::Files, QDir::Name);
  if (files.size() < 30) {
    page.unavailable = "Papirus is not installed (Debian: papirus-icon-theme)";
    return;
  }
  for (int i = 0; i < 30; ++i) page.names << QFileInfo(files[i]).completeBaseName();
  MakeEntries(page);
}

// The system's data folders for the runs on an installed theme.
class SystemData {
 public:
  explicit SystemData(bool wanted) : saved_(qgetenv("XDG_DATA_DIRS")), wanted_(wanted) {
    if (wanted_) setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
  }
  ~SystemData() {
    if (wanted_) setenv("XDG_DATA_DIRS", saved_.constData(), 1);
  }

 private:
  QByteArray saved_;
  bool wanted_;
};

bool Usable(const ThemePage& page, benchmark::State& state) {
  if (page.unavailable.isEmpty()) return true;
  const std::string note = ("skipped: " + page.unavailable).toStdString();
  state.SkipWithError(note.c_str());
  return false;
}

void LoadThemePage(qx::IconSource& icons, const ThemePage& page, benchmark::State& state) {
  int found = 0;
  for (const QString& entry : page.entries) found += icons.SmallIcon(entry, 0).has_value();
  if (found != page.entries.size()) state.SkipWithError("a theme icon was not found");
}

// 30 theme icons of desktop entries, lookups and decoding, with a fresh source.
void BM_ThemePageCold(benchmark::State& state, ThemePage* page) {
  if (!Usable(*page, state)) return;
  const SystemData system(page == &gPapirus);
  for (auto _ : state) {
    qx::GioIconSource icons(page->theme);
    LoadThemePage(icons, *page, state);
  }
}
BENCHMARK_CAPTURE(BM_ThemePageCold, large_plain, &gLargePlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThemePageCold, large_cached, &gLargeCached)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThemePageCold, papirus, &gPapirus)->Unit(benchmark::kMillisecond);

void BM_ThemePageWarm(benchmark::State& state, ThemePage* page) {
  if (!Usable(*page, state)) return;
  const SystemData system(page == &gPapirus);
  qx::GioIconSource icons(page->theme);
  LoadThemePage(icons, *page, state);
  for (auto _ : state) LoadThemePage(icons, *page, state);
}
BENCHMARK_CAPTURE(BM_ThemePageWarm, large_plain, &gLargePlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThemePageWarm, large_cached, &gLargeCached)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThemePageWarm, papirus, &gPapirus)->Unit(benchmark::kMillisecond);

// The lookups alone, names to files, with a fresh lookup.
void BM_ThemeLookupCold(benchmark::State& state, ThemePage* page) {
  if (!Usable(*page, state)) return;
  const SystemData system(page == &gPapirus);
  for (auto _ : state) {
    qx::IconThemeLookup lookup(page->theme);
    int found = 0;
    for (const QString& name : page->names) found += lookup.FindIcon(name).has_value();
    if (found != page->names.size()) state.SkipWithError("a theme icon was not found");
  }
}
BENCHMARK_CAPTURE(BM_ThemeLookupCold, large_plain, &gLargePlain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThemeLookupCold, large_cached, &gLargeCached)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ThemeLookupCold, papirus, &gPapirus)->Unit(benchmark::kMillisecond);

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
  MakeCommandPage();
  MakeLargeTheme(gLargePlain, false);
  MakeLargeTheme(gLargeCached, true);
  FindPapirus(gPapirus);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete gRoot;
  return 0;
}
