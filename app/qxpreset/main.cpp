// QxPreset: sets up the standard-tools group of the bar's Gp.INI.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/display_check.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_desktop.h"
#include "preset/form1.h"

namespace {

// Joins the real Qt screen, desktop and dialogs with stub services that refuse to start programs,
// find icons or end the session, and hands all six to one form. The form's Load does the work, and
// Failed afterwards decides the exit status. Without a reachable display the program ends before
// the application object exists.
const QString kNotHere = QStringLiteral("QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ の設定プログラムは何も起動しません。");

// QxPreset starts nothing and shows no icons: these services refuse.
class NoShell : public qx::Shell {
 public:
  // Open has no error string to fill, so its refusal is a result code and kNotHere is not passed
  // on.
  int Open(const QString&, const QString&) override { return qx::kShellFileNotFound; }
  bool StartCommandLine(const QString&, QString* error) override { return Refuse(error); }
  bool ChangeFolder(const QString&, QString* error) override { return Refuse(error); }
  bool StartFileManager(QString* error) override { return Refuse(error); }

 private:
  static bool Refuse(QString* error) {
    // A null error pointer is allowed; the caller then learns of the refusal from false alone.
    if (error) *error = kNotHere;
    return false;
  }
};

class NoIcons : public qx::IconSource {
 public:
  std::optional<qx::PixelImage> SmallIcon(const QString&, int) override { return std::nullopt; }
  std::optional<QString> FindExecutable(const QString&) override { return std::nullopt; }
};

class NoSession : public qx::Session {
 public:
  bool PowerOff(QString* error) override { return Refuse(error); }
  bool Reboot(QString* error) override { return Refuse(error); }

 private:
  static bool Refuse(QString* error) {
    if (error) *error = kNotHere;
    return false;
  }
};

int TellNoGraphicalSession() {
  std::fputs(
      "qxpreset: needs a graphical session: no X display or Wayland compositor can be reached\n",
      stderr);
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  qx::PrepareBeforeApplication();
  // Must precede QApplication, whose constructor aborts the process when it cannot connect to a
  // display.
  if (!qx::GraphicalSessionReachable(argc, argv)) return TellNoGraphicalSession();
  QApplication app(argc, argv);
  qx::PrepareApplication(app);

  qx::QtScreen screen;
  qx::QtDesktop desktop(screen);
  qx::QtDialogs dialogs;
  NoShell shell;
  NoIcons icons;
  NoSession session;
  qx::Platform platform{desktop, screen, dialogs, shell, icons, session};

  // Declared last, so it is destroyed first, while the services above still exist.
  qx::Form1 form1(platform);
  form1.Load();
  return form1.Failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}
