#pragma once

#include <QFileDialog>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <optional>

#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace qx {

class X11Pointer;
class X11WorkAreaWatch;

// Screen facts of the primary screen.
class QtScreen : public Screen {
 public:
  QtScreen();
  ~QtScreen() override;
  int WidthTwips() override;
  int HeightTwips() override;
  int TwipsPerPixelX() override;
  int TwipsPerPixelY() override;
  long long ColourCount() override;
  // On X11 without a round trip to the display at each call; elsewhere, and
  // when that cannot be set up, by asking Qt.
  ScreenPoint CursorPos() override;
  bool CursorPosIsCurrent() override { return current_; }
  bool CornerMayStayUnseen() override;
  ScreenRect PrimaryGeometry() override;
  // On X11 the window manager's work area on the primary screen; elsewhere
  // what Qt knows of it.
  ScreenRect WorkArea() override;
  void WatchWorkArea(std::function<void()> changed) override;

 private:
  ScreenRect AskWorkArea();
  void WatchScreen(QScreen* screen);
  void TellChange();
  std::function<void()> workAreaChanged_;
  // Known while watched: the timer asks at every tick near the corner.
  std::optional<ScreenRect> workArea_;
  // The receiver of Qt's screen signals, made with the first watch.
  std::unique_ptr<QObject> screenSignals_;
  std::unique_ptr<X11WorkAreaWatch> workAreaWatch_;
  // Several signals of one change come as one notice.
  std::unique_ptr<QTimer> changeNotice_;
  bool pointerTried_ = false;
  bool current_ = true;
  std::unique_ptr<X11Pointer> pointer_;
};

class QtDesktop : public Desktop {
 public:
  // The screen gives the twips factors to every form made here.
  explicit QtDesktop(Screen& screen) : screen_(screen) {}

  std::unique_ptr<Form> CreateForm(FormEvents& events) override;
  std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> tick) override;
  std::unique_ptr<GlobalKey> GrabGlobalKey(const QString& keys, std::function<void()> pressed,
                                           QString* error) override;
  void DoEvents() override;
  void Quit() override;
  QString ProgramFolder() override;
  QString StateFolder() override;
  QString WindowsFolder() override;
  QString HelpFile() override;
  bool ShowHelp(const QString& helpFile, QString* error) override;
  QString DesktopEntryTitle(const QString& file) override;
  std::unique_ptr<InstanceGuard> ClaimSingleInstance(const QString& folder) override;

 private:
  Screen& screen_;
};

// Message boxes with Japanese buttons, the bell and Qt's file-open dialog.
class QtDialogs : public Dialogs {
 public:
  int MsgBox(const QString& text, int style, const QString& title) override;
  void Beep() override;
  bool GetOpenFileName(OpenFileRecord& record, Form* owner) override;
};

// Gives the chooser the filters of pairs of display text and pattern, matched
// as the filer matches them: without regard to case, "*.*" for every name,
// "*.EXE" for programs of any name. Qt's own patterns are literal.
void ApplyChooserPatterns(QFileDialog& dialog, const QStringList& pairs);

}  // namespace qx
