#pragma once

class QApplication;

namespace qx {

// Once per program, before the application object exists. The programs
// run on X11 unless the user set QT_QPA_PLATFORM, also in a Wayland session
// (through XWayland): absolute placement, the pointer position and
// stay-on-top need it. A fractional desktop scale (1.25 at 120 dpi) is rounded to a whole
// device pixel ratio, so that the windows keep their pixel sizes and are
// never resampled; 2 and more (a 4K screen) draws each pixel as a crisp block.
void PrepareBeforeApplication();

// Once per program, after the application object exists: Japanese texts on
// Qt's own buttons, the font faces the windows name mapped to installed ones.
void PrepareApplication(QApplication& app);

// The bar's one line on stderr of what the session it runs in takes away:
// through XWayland in a Wayland session, or on Qt's own Wayland platform.
void TellWhatTheSessionLimits();

// The whole device pixel ratio of the primary screen (1 without one): each
// described pixel is drawn as a block of this many device pixels a side.
int WholeDevicePixelRatio();

// A window of widthPixels scaled by the screen's device pixel ratio that
// would run off the screen: the program starts itself again unscaled
// (argv as main received it). Returns when no new start is needed.
void RestartUnscaledWhenTooWide(char** argv, int widthPixels);

}  // namespace qx
