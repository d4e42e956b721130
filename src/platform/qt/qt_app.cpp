#include "platform/qt/qt_app.h"

#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QThreadPool>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/qt/fonts.h"
#include "platform/qt/x11_window_hints.h"

namespace qx {
namespace {

// Set for the new start only; taken away again so that started programs
// scale as the desktop says.
constexpr const char* kUnscaledMark = "QXBAR_UNSCALED_RESTART";

constexpr int kPaintThreads = 2;
constexpr int kPaintThreadIdleMs = 5000;
bool gStartedUnscaled = false;
// The platform was ours to choose: the programs the bar starts choose their own.
bool gChoseX11 = false;

}  // namespace

void PrepareBeforeApplication() {
  // Qt picks its Wayland platform in a Wayland session where that is
  // installed; the user's own choice stands.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    gChoseX11 = true;
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

void PrepareApplication(QApplication& app) {
  // The window states' atoms are answered while the rest of the start-up runs.
  AskWindowStateAtoms();
  if (gChoseX11) unsetenv("QT_QPA_PLATFORM");
  if (std::getenv(kUnscaledMark) != nullptr) {
    gStartedUnscaled = true;
    unsetenv(kUnscaledMark);
    unsetenv("QT_ENABLE_HIGHDPI_SCALING");
  }
  // The program's texts are Japanese whatever the locale: so are Qt's buttons.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
  InstallFontSubstitutions();
  app.setQuitOnLastWindowClosed(false);
  // Qt blends a large picture onto a window in pieces on its shared pool,
  // which grows a thread (with its descriptor) for each core the machine
  // has. The windows are small: two helpers are plenty, and they go when
  // idle.
  QThreadPool::globalInstance()->setMaxThreadCount(kPaintThreads);
  QThreadPool::globalInstance()->setExpiryTimeout(kPaintThreadIdleMs);
}

void TellWhatTheSessionLimits() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb") && RunsUnderWayland()) {
    std::fputs(
        "qxbar: running through XWayland in a Wayland session: the compositor may ignore the "
        "bar's place, the pointer position stops over Wayland windows (edge hiding may not "
        "trigger) and stay-on-top may not hold; an X11 session gives the whole bar\n",
        stderr);
  } else if (platform.startsWith(QLatin1String("wayland"))) {
    std::fputs(
        "qxbar: on Qt's Wayland platform the compositor places the bar where it likes, "
        "stay-on-top does not hold and edge hiding never triggers (no pointer position); "
        "leave QT_QPA_PLATFORM unset for the bar through XWayland\n",
        stderr);
  }
}

int WholeDevicePixelRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? std::max(1, static_cast<int>(std::lround(screen->devicePixelRatio()))) : 1;
}

void RestartUnscaledWhenTooWide(char** argv, int widthPixels) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (gStartedUnscaled || screen == nullptr || screen->devicePixelRatio() < 2) return;
  if (screen->geometry().width() >= widthPixels) return;
  std::fprintf(stderr,
               "qxbar: the screen is too narrow for the bar at %g device pixels a pixel; "
               "starting again at 1\n",
               screen->devicePixelRatio());
  setenv(kUnscaledMark, "1", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  execv("/proc/self/exe", argv);
  std::fprintf(stderr, "qxbar: cannot start again unscaled: %s\n", std::strerror(errno));
  unsetenv(kUnscaledMark);
  unsetenv("QT_ENABLE_HIGHDPI_SCALING");
}

}  // namespace qx
