/*
 * Works out which platforms Qt would try and probes the display behind them, before any
 * application object exists. The command line goes before the environment, and one reachable entry
 * in the list is enough. X11 is tested by a real connection, Wayland only by the presence of its
 * socket.
 */
#include "platform/qt/display_check.h"

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>
#include <cstdlib>
#include <cstring>

namespace qx {
namespace {

// The value of Qt's option name ("-platform", also spelt "--platform").
QByteArray OptionValue(int argc, char** argv, const char* name) {
  // The loop stops one short of the end because an option in last place has no value to return.
  for (int i = 1; i + 1 < argc; ++i) {
    const char* arg = argv[i];
    // Skipping one dash makes "--platform" compare equal to "-platform".
    if (arg[0] == '-' && arg[1] == '-') ++arg;
    if (std::strcmp(arg, name) == 0) return QByteArray(argv[i + 1]);
  }
  return {};
}

bool XDisplayReachable(const QByteArray& displayName) {
  xcb_connection_t* connection =
      xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
  // xcb_connect returns an object even on failure, so the error has to be asked for, and the
  // object is released in both cases.
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reached;
}

bool WaylandSocketExists() {
  QByteArray name = qgetenv("WAYLAND_DISPLAY");
  if (name.isEmpty()) name = "wayland-0";
  if (!name.startsWith('/')) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    // With XDG_RUNTIME_DIR at /run/user/1000 the default becomes /run/user/1000/wayland-0; an
    // absolute name is used as it stands.
    name = runtime + '/' + name;
  }
  struct stat info = {};
  return stat(name.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

bool GraphicalSessionReachable(int argc, char** argv) {
  QByteArray platforms = OptionValue(argc, argv, "-platform");
  if (platforms.isEmpty()) platforms = qgetenv("QT_QPA_PLATFORM");
  const QByteArray display = OptionValue(argc, argv, "-display");
  // Unchosen, Qt starts on X11, or on Wayland in a Wayland session.
  if (platforms.isEmpty()) {
    return XDisplayReachable(display) ||
           (qgetenv("XDG_SESSION_TYPE") == "wayland" && WaylandSocketExists());
  }
  // A list separated by ";" is tried in turn; options follow a name after ":".
  for (const QByteArray& entry : platforms.split(';')) {
    // For "wayland;xcb:x" the names tested are "wayland" and then "xcb".
    const qsizetype colon = entry.indexOf(':');
    const QByteArray name = (colon < 0 ? entry : entry.left(colon)).trimmed();
    if (name == "xcb") {
      if (XDisplayReachable(display)) return true;
    } else if (name.startsWith("wayland")) {
      if (WaylandSocketExists()) return true;
    } else if (!name.isEmpty()) {
      return true;
    }
  }
  // Also reached by a list of empty names, such as ";".
  return false;
}

}  // namespace qx
