#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/desktop.h"

namespace qx {

// Keys grabbed on the X root window: "Ctrl+Alt+F", "Super+F12" (Super, Win
// and Meta name the same key; a letter, a digit, F1 to F35 or Space, after
// any of Shift, Ctrl, Alt and Super). The grab holds with Caps Lock and
// Num Lock on too. Null and the reason when the text names no such keys,
// Qt runs on no X11 display, or another program holds them.
std::unique_ptr<GlobalKey> GrabX11Key(const QString& keys, std::function<void()> pressed,
                                      QString* error);

}  // namespace qx
