#pragma once

#include <QString>
#include <functional>

#include "platform/platform.h"

namespace qx {

// Starts an app's executable in its working folder by the shell's default
// action, or as a command line when the shell finds no such file, and shows
// every failure in a stop message box. The working folder stays the current
// folder, so that an app without one starts where the last one did. True
// when it started. beforeMessage runs before each message box (a window
// closes its tip).
bool LaunchEntry(Platform& platform, const QString& executable, const QString& folder,
                 const std::function<void()>& beforeMessage = {});

// The message for a failed open: a result code of 32 or below.
QString LaunchFailureText(int result);

}  // namespace qx
