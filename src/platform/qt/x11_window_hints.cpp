/*
 * Talks to the X server over Qt's own xcb connection about the states, mapping and position of the
 * program's top-level windows. The public functions fetch that connection afresh and do nothing,
 * or give an empty answer, when there is none. Names become atoms through one shared AtomCache,
 * which sends its questions in a batch and collects the answers only when an atom is first needed.
 * ApplyWindowStates then picks the route for a state: writing _NET_WM_STATE directly, sending the
 * window manager a request, or both. Requests are only buffered by xcb, so functions that change
 * something end with a flush.
 */
#include "platform/qt/x11_window_hints.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qx {
namespace {

// Null before the application object exists and on any platform plugin other than X11. The
// connection belongs to Qt and must not be closed here.
xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The atoms the window states use.
constexpr const char* kStateAtomNames[] = {
    "WM_STATE",
    "_NET_WM_STATE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_STAYS_ON_TOP",
};

// Atoms live as long as the server and the program has one connection: each
// is asked for once, not at every showing. The window states' atoms are all
// asked for together, and early: the answers are then in by the time the
// first window is shown, instead of a round trip in the way of its paint.
class AtomCache {
 public:
  // Sends without waiting and without flushing; calling it again costs nothing, since Ask skips
  // names that are known or still awaiting an answer.
  void AskStateAtoms(xcb_connection_t* connection) {
    for (const char* name : kStateAtomNames) Ask(connection, name);
  }

  // A known name costs no traffic. A miss sends this name together with the state atoms still
  // lacking, so one wait serves them all. XCB_ATOM_NONE means the server gave no answer, and
  // callers have to expect it.
  xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    if (const auto at = known_.find(name); at != known_.end()) return at->second;
    Ask(connection, name);
    AskStateAtoms(connection);
    TakeAnswers(connection);
    const auto at = known_.find(name);
    return at == known_.end() ? xcb_atom_t{XCB_ATOM_NONE} : at->second;
  }

 private:
  void Ask(xcb_connection_t* connection, const char* name) {
    if (known_.count(name) != 0 || asked_.count(name) != 0) return;
    // The 0 is only_if_exists: the server makes an atom it lacks, so a name does not stay unknown
    // merely because no window manager has used it yet.
    asked_.emplace(name,
                   xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
  }

  void TakeAnswers(xcb_connection_t* connection) {
    for (const auto& [name, cookie] : asked_) {
      // Blocks until this answer is in, sending whatever is still buffered first. The reply is
      // allocated by xcb with malloc, hence free as the deleter.
      std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
          xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
      // A name the server did not answer is asked for again next time.
      if (reply && reply->atom != XCB_ATOM_NONE) known_.emplace(name, reply->atom);
    }
    // A cookie can be redeemed once only, so all are dropped, the failed ones too; that also lets
    // Ask send a failed name again.
    asked_.clear();
  }

  std::map<std::string, xcb_atom_t> known_;
  // Questions sent whose answers have not been fetched. A name moves from here to known_ and is
  // not in both once TakeAnswers is done.
  std::map<std::string, xcb_intern_atom_cookie_t> asked_;
};

// Made at the first call and shared by the whole file, so atoms asked for early by
// AskWindowStateAtoms are found by later lookups.
AtomCache& Atoms() {
  static AtomCache atoms;
  return atoms;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  return Atoms().Atom(connection, name);
}

// Reads the window's state list with one round trip. A missing property, one of another type and a
// failed request all give an empty list.
std::vector<xcb_atom_t> StatesOf(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t netWmState) {
  // The length counts 4-byte units, so up to 1024 atoms are read.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  std::vector<xcb_atom_t> states;
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return states;
  const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The value length is in bytes: 12 bytes are 3 atoms.
  states.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
  return states;
}

// Asks the server, as a window may lie on another screen than the first; if the window is gone,
// the first screen's root stands in.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(connection, window);
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
      xcb_get_geometry_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->root : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A managed window carries a WM_STATE other than withdrawn, also while the
// window manager keeps it unmapped (another desktop, iconified).
bool IsManaged(xcb_connection_t* connection, xcb_window_t window) {
  const xcb_atom_t wmState = Atom(connection, "WM_STATE");
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, window, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 2);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> state(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  // A window without the property answers with type XCB_ATOM_NONE, which means no window manager
  // has taken it.
  if (!state || state->type == XCB_ATOM_NONE || state->format != 32) return false;
  if (xcb_get_property_value_length(state.get()) < 4) return false;
  constexpr uint32_t kWithdrawn = 0;
  return *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) != kWithdrawn;
}

// Reads the list, edits it and replaces the whole property, so states not named in wanted survive.
// With a list of {X, above} and above wanted off, {X} is written back. Asking for a state already
// there adds no duplicate.
void SetInProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmState,
                   const std::vector<std::pair<xcb_atom_t, bool>>& wanted) {
  std::vector<xcb_atom_t> states = StatesOf(connection, window, netWmState);
  for (const auto& [state, on] : wanted) {
    const auto at = std::find(states.begin(), states.end(), state);
    if (on && at == states.end()) states.push_back(state);
    if (!on && at != states.end()) states.erase(at);
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(states.size()), states.data());
}

// The states that are on, added to a property that nothing but the program
// has written yet.
void AddToNewProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmState,
                      const std::vector<std::pair<xcb_atom_t, bool>>& wanted) {
  std::vector<xcb_atom_t> states;
  for (const auto& [state, on] : wanted) {
    if (on) states.push_back(state);
  }
  if (states.empty()) return;
  // Appending needs no reading first, which saves the round trip, and keeps whatever Qt itself has
  // put in the property.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, netWmState, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(states.size()), states.data());
}

// The EWMH request to add or remove up to two states of a managed window.
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmState,
                      bool add, xcb_atom_t first, xcb_atom_t second) {
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = netWmState;
  // The EWMH actions: 1 adds the states, 0 removes them.
  message.data.data32[0] = add ? 1 : 0;
  message.data.data32[1] = first;
  message.data.data32[2] = second;
  message.data.data32[3] = 1;  // from an application
  // Goes to the root window with the substructure masks because that is where a window manager
  // listens; sent to the window itself, it would not reach it.
  xcb_send_event(connection, 0, RootOf(connection, window),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
}

}  // namespace

bool HasX11() { return X11Connection() != nullptr; }

void AskWindowStateAtoms() {
  if (xcb_connection_t* connection = X11Connection()) {
    Atoms().AskStateAtoms(connection);
    xcb_flush(connection);
  }
}

void ApplyWindowStates(QWidget& window, const WindowStates& wanted, bool neverMapped) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // winId() creates the native window if there is none yet, so the property has something to be
  // written on before the first showing.
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
  if (netWmState == XCB_ATOM_NONE) return;
  const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t skipPager = Atom(connection, "_NET_WM_STATE_SKIP_PAGER");
  const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
  const xcb_atom_t staysOnTop = Atom(connection, "_NET_WM_STATE_STAYS_ON_TOP");
  // One flag drives two atoms each: leaving the taskbar also means leaving the pager, and above is
  // set under both its names for window managers that know only one.
  const std::vector<std::pair<xcb_atom_t, bool>> states = {{skipTaskbar, wanted.skipTaskbar},
                                                           {skipPager, wanted.skipTaskbar},
                                                           {above, wanted.above},
                                                           {staysOnTop, wanted.above}};
  // Until the window manager has taken the window it reads the property; a
  // request for a window it does not manage yet would be lost. A window
  // never mapped is managed by nobody and carries no states yet: nothing
  // needs asking of the server before its first showing.
  if (neverMapped) {
    AddToNewProperty(connection, id, netWmState, states);
  } else if (!IsManaged(connection, id)) {
    SetInProperty(connection, id, netWmState, states);
  }
  // Also runs for a visible window that was just found unmanaged: the window manager may take it
  // between the check and the property write, and the request then still brings the state across.
  if (window.isVisible()) {
    if (wanted.skipTaskbar)
      AskWindowManager(connection, id, netWmState, true, skipTaskbar, skipPager);
    AskWindowManager(connection, id, netWmState, wanted.above, above, staysOnTop);
  }
  xcb_flush(connection);
}

bool LostByWindowManager(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  // Without a window handle, winId() below would create a native window merely to answer the
  // question.
  if (connection == nullptr || window.windowHandle() == nullptr) return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(connection, id);
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, cookie, nullptr), &std::free);
  // Unmapped alone is not enough: an iconified window, or one on another desktop, is unmapped too
  // but still managed, which the last check tells apart.
  if (!attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED) return false;
  return !IsManaged(connection, id);
}

void MapAgain(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Goes straight to the server because Qt already counts the window as shown, and show() would
  // then do nothing.
  xcb_map_window(connection, static_cast<xcb_window_t>(window.winId()));
  xcb_flush(connection);
}

// For a screen at (1920, 0) of logical size 1280 × 720 and ratio 2, the native area is 2560 × 1440
// from the same corner. Device point (2920, 400) lies 1000 and 400 inside it, which halves to 500
// and 200, giving (2420, 200). The first screen that contains the point decides; a point on no
// screen comes back unchanged.
QPoint LogicalFromDevice(QPoint device) {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    const QRect native(origin, screen->geometry().size() * ratio);
    if (native.contains(device)) return origin + (device - origin) / ratio;
  }
  return device;
}

std::optional<QPoint> RootPositionOf(QWidget& window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || window.windowHandle() == nullptr || !window.isVisible()) return {};
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return {};
  // Translates the window's own (0, 0) into root coordinates, so the answer holds whatever frames
  // the window manager has put around the window.
  const xcb_translate_coordinates_cookie_t cookie =
      xcb_translate_coordinates(connection, id, screen->root, 0, 0);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
      xcb_translate_coordinates_reply(connection, cookie, nullptr), &std::free);
  if (!reply) return {};
  return QPoint(reply->dst_x, reply->dst_y);
}

void HideEveryWindowNow() {
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  // hide() only queues the requests; without the flush they could stay in the buffer while the
  // program waits, and the windows would stay on the screen.
  if (xcb_connection_t* connection = X11Connection()) xcb_flush(connection);
}

// Either variable is enough: with a session type of x11 but WAYLAND_DISPLAY set, the answer is
// still true. An empty WAYLAND_DISPLAY counts as unset.
bool RunsUnderWayland() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  if (session != nullptr && std::strcmp(session, "wayland") == 0) return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland != nullptr && *wayland != '\0';
}

}  // namespace qx
