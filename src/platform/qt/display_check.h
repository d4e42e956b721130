#pragma once

namespace qx {

// Whether the platform that Qt is about to start on can reach its display:
// Qt's -platform option, else QT_QPA_PLATFORM, else X11 or Wayland. Qt
// ends the program with an abort when no platform can start; this is asked
// before the application object is made, so that a program started outside
// a graphical session can say so and end with a status of its own. Platforms
// that need no display (offscreen, a frame buffer) always pass.
bool GraphicalSessionReachable(int argc, char** argv);

}  // namespace qx
