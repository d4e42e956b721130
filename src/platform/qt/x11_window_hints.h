#pragma once

class QWidget;

namespace qx {

// Asks the window manager and the panels to leave a top-level window out of
// their task lists and pagers (the EWMH skip-taskbar and skip-pager states).
// Before the window is mapped the states go into its _NET_WM_STATE, merged
// with what is there, which Qt keeps when it maps the window; on a mapped
// window they are asked of the window manager. Nothing without X11.
void KeepOutOfTaskbar(QWidget& window);

// Whether a shown window is still unmapped and unmanaged: a window manager
// that starts in the same instant can drop the request to map it. False
// without X11.
bool LostByWindowManager(QWidget& window);
// Asks for the window to be mapped once more.
void MapAgain(QWidget& window);

// Whether the program runs through XWayland inside a Wayland session.
bool RunsUnderWayland();

}  // namespace qx
