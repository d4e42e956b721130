#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/form.h"

namespace qx {

class Timer {
 public:
  virtual ~Timer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
};

// Held while this program is the one bar of its profile folder.
class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// A rectangle of the desktop in pixels, from its top left corner.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }  // the first pixel past it
  bool operator==(const ScreenRect&) const = default;
};

// Facts of the screen, read when asked.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int WidthTwips() = 0;
  virtual int HeightTwips() = 0;
  virtual int TwipsPerPixelX() = 0;
  virtual int TwipsPerPixelY() = 0;
  // 2 to the power of the display's bits per pixel.
  virtual long long ColourCount() = 0;
  virtual ScreenPoint CursorPos() = 0;
  // Whether the position CursorPos gave last is where the pointer is now.
  // Through XWayland it stops where the pointer left the X windows and stays
  // there while the pointer is over Wayland windows; there only pointer
  // motion seen since the call before makes it current.
  virtual bool CursorPosIsCurrent() { return true; }
  // Whether the pointer may never be seen in the top left corner: in a
  // Wayland session the compositor's own panel can hold it, and XWayland
  // gives no position there.
  virtual bool CornerMayStayUnseen() { return false; }
  // Where the primary screen lies on the desktop; a screen left or above it
  // gives it an origin other than (0, 0).
  virtual ScreenRect PrimaryGeometry() = 0;
  // The part of the primary screen that the panels leave free (below a top
  // panel, beside a dock); the whole screen where the window system tells
  // nothing about it.
  virtual ScreenRect WorkArea() = 0;
  // changed runs after the work area or the screens changed: a panel came or
  // went, a monitor was plugged in, the primary screen moved. One handler;
  // an empty one takes it away.
  virtual void WatchWorkArea(std::function<void()> changed) = 0;
};

// The window system and the program's place on the desktop.
// A key combination that reaches this program wherever the keyboard is,
// for as long as the object lives.
class GlobalKey {
 public:
  virtual ~GlobalKey() = default;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual std::unique_ptr<Form> CreateForm(FormEvents& events) = 0;
  virtual std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> tick) = 0;
  // Takes keys ("Ctrl+Alt+F", "Super+F") for the whole desktop; pressed runs
  // on each press. Null and the reason when the text names no such keys,
  // the session has no X11, or another program holds them.
  virtual std::unique_ptr<GlobalKey> GrabGlobalKey(const QString& keys,
                                                   std::function<void()> pressed,
                                                   QString* error) = 0;

  // Lets every pending window event run, then returns.
  virtual void DoEvents() = 0;
  // Ends the program's event loop.
  virtual void Quit() = 0;

  // The folder of the profile files and scratch files.
  virtual QString ProgramFolder() = 0;
  // The user's state folder of the program ($XDG_STATE_HOME/qxbar), for what
  // is kept outside the profile; it may not exist yet.
  virtual QString StateFolder() = 0;
  // The stand-in Windows folder among the program's data.
  virtual QString WindowsFolder() = 0;
  // The help page shipped with the program.
  virtual QString HelpFile() = 0;
  // Opens the help page in the default browser without waiting for it;
  // false and a description when it cannot be shown.
  virtual bool ShowHelp(const QString& helpFile, QString* error) = 0;

  // The name a desktop entry file shows its user; empty for any other file.
  virtual QString DesktopEntryTitle(const QString& file) = 0;

  // Null when another bar of the same profile folder runs.
  virtual std::unique_ptr<InstanceGuard> ClaimSingleInstance(const QString& folder) = 0;
};

}  // namespace qx
