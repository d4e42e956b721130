// QxBar: the launcher bar on the top edge of the screen.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bar/frm_gp.h"
#include "command_line.h"
#include "later_icon_source.h"
#include "logind_session.h"
#include "platform/gio/gio_shell.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/x11_window_hints.h"
#include "profile/ini_store.h"
#include "profile/schema.h"
#include "state/shared_state.h"

namespace {

int gSignalPipe[2] = {-1, -1};
qx::FrmGp* gBar = nullptr;
bool gSettingsSaved = false;

void OnEndSignal(int signalNumber) {
  const char byte = static_cast<char>(signalNumber);
  [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
}

// Saves the two settings once, whichever way the bar ends. Without a
// display nobody can read a message box, so a failure is told on stderr.
void SaveSettings() {
  if (gBar == nullptr) return;
  const qx::IniResult result = gBar->SaveBarSettings();
  if (!result.ok) std::fprintf(stderr, "qxbar: %s\n", qPrintable(result.error));
}

void SaveSettingsOnce() {
  if (gSettingsSaved) return;
  gSettingsSaved = true;
  SaveSettings();
}

// The X connection may break at the end of the session: Qt then leaves
// through exit(), and this still writes the settings.
void SaveSettingsAtExit() { SaveSettingsOnce(); }

void InstallEndHandlers(QApplication& app) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) {
    std::perror("qxbar: socketpair");
    return;
  }
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = read(gSignalPipe[0], &byte, 1);
    SaveSettingsOnce();
    // Not quit(): that asks every window to close first, and an open mini
    // launcher would keep the bar running.
    QCoreApplication::exit(0);
  });
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) sigaction(signalNumber, &action, nullptr);
  QObject::connect(&app, &QGuiApplication::commitDataRequest,
                   [](QSessionManager&) { SaveSettings(); });
  std::atexit(SaveSettingsAtExit);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = qx::AnswerCommandLine(argc, argv)) return *answered;
  // Qt takes its options out of argv; a start again unscaled needs them all.
  std::vector<char*> startArguments(argv, argv + argc + 1);
  qx::PrepareBeforeApplication();
  QApplication app(argc, argv);
  if (!qx::NothingLeftAfterQt(argc, argv)) return qx::kExitUsage;
  qx::PrepareApplication(app);
  qx::RestartUnscaledWhenTooWide(startArguments.data(), qx::kBarWidth);
  if (qx::RunsUnderWayland()) {
    std::fputs(
        "qxbar: running through XWayland in a Wayland session: the compositor may ignore the "
        "bar's place, the pointer position stops over Wayland windows (edge hiding may not "
        "trigger) and stay-on-top may not hold; an X11 session gives the whole bar\n",
        stderr);
  }

  qx::QtScreen screen;
  qx::QtDesktop desktop(screen);
  qx::QtDialogs dialogs;
  qx::SharedState state;
  // QxPreset on Windows made the Windows folder Notepad's working folder:
  // a profile set up in another Windows folder names it there.
  const QString windowsStandIn = desktop.WindowsFolder();
  const qx::WinePrefixSource winePrefix = [&state, windowsStandIn] {
    const QString profileWindows =
        state.gGpIni.isEmpty()
            ? QString()
            : qx::ReadIni(qx::kGpToolSection, qx::AppKey(qx::kWorkDir, 1), state.gGpIni);
    return qx::UserWinePrefix(windowsStandIn, profileWindows);
  };
  qx::GioShell shell;
  shell.SetHelpPage(desktop.HelpFile());
  shell.SetWinePrefix(winePrefix);
  qx::LaterIconSource icons(qx::WholeDevicePixelRatio(), desktop.HelpFile(), winePrefix);
  qx::LogindSession session;
  qx::Platform platform{desktop, screen, dialogs, shell, icons, session};

  qx::FrmGp bar(platform, state);
  if (!bar.Load()) return 0;
  gBar = &bar;
  InstallEndHandlers(app);
  const int code = app.exec();
  // The bar saved its settings on the way out already, if it ended by itself.
  gSettingsSaved = true;
  gBar = nullptr;
  return code;
}
