#pragma once

#include <optional>

class QPoint;
class QWidget;

namespace qx {

// Whether the program talks to an X server (and not, say, the offscreen
// platform of the tests or a Wayland compositor directly).
bool HasX11();

// The EWMH states of a top-level window that the program keeps itself.
struct WindowStates {
  bool skipTaskbar = false;  // out of panels' task lists and pagers
  bool above = false;        // above every window that is not above
};

// Asks the server for the atoms of the window states without waiting for the
// answer, so that the first showing of a window need not wait for it. Once,
// after the application object exists; nothing without X11.
void AskWindowStateAtoms();

// Puts the states on the window. An unmapped window carries them in its
// _NET_WM_STATE, which Qt keeps and merges into when it maps the window; a
// window the window manager manages is changed by asking the window manager.
// neverMapped: the native window has not been shown since it was made, so
// the server need not be asked what it carries. Nothing without X11.
void ApplyWindowStates(QWidget& window, const WindowStates& states, bool neverMapped);

// Whether a shown window is still unmapped and unmanaged: a window manager
// that starts in the same instant can drop the request to map it. False
// without X11.
bool LostByWindowManager(QWidget& window);
// Asks for the window to be mapped once more.
void MapAgain(QWidget& window);

// Qt's screen coordinates of a point in device pixels of the X root: each
// screen keeps its top left corner and is scaled by its pixel ratio from
// there.
QPoint LogicalFromDevice(QPoint device);

// Where the server has a mapped window's top left, in device pixels of the
// root; nothing without X11 or for a window that is not mapped. Qt's own
// idea can stay at the frame-relative (0, 0) that a reparenting window
// manager reported while it was still placing the frame.
std::optional<QPoint> RootPositionOf(QWidget& window);

// Hides every window of the program and sends that to the X server at
// once, for a program that is about to wait without running its events.
void HideEveryWindowNow();

// Whether the program runs through XWayland inside a Wayland session.
bool RunsUnderWayland();

}  // namespace qx
