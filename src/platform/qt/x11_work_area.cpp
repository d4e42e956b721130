/*
 * Reads the usable desktop rectangle from two root window properties and reports when either
 * changes. X11WorkArea asks the server anew at each call and keeps nothing, so it can be called
 * from the callback of X11WorkAreaWatch to get the new value. The watch only compares atoms in the
 * events Qt already receives and sends no requests after its constructor.
 */
#include "platform/qt/x11_work_area.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace qx {
namespace {

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// xcb hands out replies allocated with malloc, so they are released with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Waits for the server's answer. The atom is made if it does not exist; XCB_ATOM_NONE is returned
// only when the request fails.
xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                       &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t Root(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The CARDINALs of a root property; empty when it is missing or of another kind.
std::vector<uint32_t> RootCardinals(xcb_connection_t* connection, xcb_atom_t property,
                                    uint32_t maxValues) {
  if (property == XCB_ATOM_NONE) return {};
  // maxValues counts 32-bit units, which is exactly one CARDINAL each.
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(connection, 0, Root(connection), property, XCB_ATOM_CARDINAL, 0, maxValues);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                        &std::free);
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes, so 16 bytes are 4 values.
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::vector<uint32_t>(values, values + count);
}

// Desktops beyond these are not looked for.
constexpr uint32_t kMaxDesktops = 64;

}  // namespace

std::optional<QRect> X11WorkArea() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return std::nullopt;
  // Room for 64 desktops of four values, 256 in all.
  const std::vector<uint32_t> areas =
      RootCardinals(connection, AtomNamed(connection, "_NET_WORKAREA"), 4 * kMaxDesktops);
  const std::vector<uint32_t> current =
      RootCardinals(connection, AtomNamed(connection, "_NET_CURRENT_DESKTOP"), 1);
  // Four values a desktop: x, y, width, height.
  size_t desktop = current.empty() ? 0 : current.front();
  // With 8 values (two desktops) and current desktop 2, 4 * 2 + 4 = 12 exceeds 8, so the first
  // desktop's area is used. With 12 values, desktop 2 takes values 8 to 11.
  if (4 * desktop + 4 > areas.size()) desktop = 0;
  // Has to come before the pointer is formed: even desktop 0 needs four values, and a missing
  // property gives none.
  if (areas.size() < 4) return std::nullopt;
  const uint32_t* area = areas.data() + 4 * desktop;
  const QRect rect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                   static_cast<int>(area[3]));
  if (rect.isEmpty()) return std::nullopt;
  return rect;
}

// Needs the application object to exist already. Without X11 no filter is installed and changed is
// never run.
X11WorkAreaWatch::X11WorkAreaWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Made when missing: a window manager that starts after the bar publishes them later.
  workArea_ = AtomNamed(connection, "_NET_WORKAREA");
  currentDesktop_ = AtomNamed(connection, "_NET_CURRENT_DESKTOP");
  // Qt listens for property changes of the root already.
  QCoreApplication::instance()->installNativeEventFilter(this);
}

X11WorkAreaWatch::~X11WorkAreaWatch() {
  // The watch may outlive the application object, and then there is nothing to take the filter
  // from.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeNativeEventFilter(this);
  }
}

// Runs changed_ directly, in the middle of Qt's event delivery. The result is false in every case,
// so Qt goes on to handle the event itself.
bool X11WorkAreaWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit only marks an event sent by another client, so it is masked off before comparing.
  if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
  const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
  // The atoms stay 0 when the server did not answer for them; the first test keeps such a 0 from
  // matching an event.
  const bool watched = property->atom != XCB_ATOM_NONE &&
                       (property->atom == workArea_ || property->atom == currentDesktop_);
  if (watched && changed_) changed_();
  return false;
}

}  // namespace qx
