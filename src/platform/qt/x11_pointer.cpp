#include "platform/qt/x11_pointer.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace qx {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* QtConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t FirstRoot(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The selection of raw motion of every master pointer, or of nothing. Qt
// selects its own events on the root for all devices: a mask of the masters
// is a separate one and leaves Qt's alone.
struct RawMotionMask {
  explicit RawMotionMask(bool on)
      : head{XCB_INPUT_DEVICE_ALL_MASTER, 1},
        bits(on ? uint32_t{XCB_INPUT_XI_EVENT_MASK_RAW_MOTION} : 0u) {}
  xcb_input_event_mask_t head;
  uint32_t bits;
};

}  // namespace

struct X11Pointer::Impl : QAbstractNativeEventFilter {
  xcb_connection_t* qt = nullptr;   // Qt's: carries the raw motion
  xcb_connection_t* own = nullptr;  // ours: carries the questions
  xcb_window_t qtRoot = XCB_WINDOW_NONE;
  xcb_window_t ownRoot = XCB_WINDOW_NONE;
  uint8_t inputOpcode = 0;
  bool listening = false;
  bool moved = false;
  bool movedBeforeLook = false;

  ~Impl() override {
    // Qt's connection ends with the application object.
    if (QCoreApplication* app = QCoreApplication::instance()) {
      app->removeNativeEventFilter(this);
      if (listening) Listen(false);
    }
    if (own != nullptr) xcb_disconnect(own);
  }

  void Listen(bool on) {
    const RawMotionMask mask(on);
    xcb_input_xi_select_events(qt, qtRoot, 1, &mask.head);
    listening = on;
    xcb_flush(qt);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    // The program's own windows: Qt takes these too.
    if (kind == XCB_MOTION_NOTIFY || kind == XCB_ENTER_NOTIFY || kind == XCB_LEAVE_NOTIFY) {
      moved = true;
      return false;
    }
    if (kind != XCB_GE_GENERIC) return false;
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension != inputOpcode) return false;
    switch (generic->event_type) {
      case XCB_INPUT_MOTION:
      case XCB_INPUT_ENTER:
      case XCB_INPUT_LEAVE:
        moved = true;
        return false;
      case XCB_INPUT_RAW_MOTION:
        moved = true;
        if (listening) Listen(false);
        return true;
      default:
        return false;
    }
  }

  bool Ask(QPoint* at, QString* error) {
    const xcb_query_pointer_cookie_t question = xcb_query_pointer(own, ownRoot);
    xcb_generic_error_t* failure = nullptr;
    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(own, question, &failure),
                                           &std::free);
    std::free(failure);
    if (!reply) {
      *error = xcb_connection_has_error(own) != 0
                   ? QStringLiteral("the second connection to the display broke")
                   : QStringLiteral("the display did not tell the pointer position");
      return false;
    }
    *at = QPoint(reply->root_x, reply->root_y);
    return true;
  }
};

std::unique_ptr<X11Pointer> X11Pointer::Create(QString* error) {
  auto impl = std::make_unique<Impl>();
  impl->qt = QtConnection();
  if (impl->qt == nullptr) {
    *error = QStringLiteral("the program does not run on X11");
    return nullptr;
  }
  const xcb_query_extension_reply_t* input = xcb_get_extension_data(impl->qt, &xcb_input_id);
  if (input == nullptr || !input->present) {
    *error = QStringLiteral("the display has no XInput extension");
    return nullptr;
  }
  impl->inputOpcode = input->major_opcode;
  // Qt's display: the one named in DISPLAY, as no display option is given.
  impl->own = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(impl->own) != 0) {
    xcb_disconnect(impl->own);
    impl->own = nullptr;
    *error = QStringLiteral("the display cannot be reached a second time");
    return nullptr;
  }
  impl->qtRoot = FirstRoot(impl->qt);
  impl->ownRoot = FirstRoot(impl->own);
  QCoreApplication::instance()->installNativeEventFilter(impl.get());
  // Qt has agreed on an XInput 2 version with the server already; a client
  // that never did is refused the selection.
  const RawMotionMask mask(true);
  Reply<xcb_generic_error_t> refused(
      xcb_request_check(impl->qt,
                        xcb_input_xi_select_events_checked(impl->qt, impl->qtRoot, 1, &mask.head)),
      &std::free);
  if (refused) {
    *error = QStringLiteral("the display refuses to report raw pointer motion");
    return nullptr;
  }
  impl->listening = true;
  return std::unique_ptr<X11Pointer>(new X11Pointer(std::move(impl)));
}

X11Pointer::X11Pointer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Pointer::~X11Pointer() = default;

bool X11Pointer::Position(QPoint* at, QString* error) {
  Impl& p = *impl_;
  p.movedBeforeLook = p.moved;
  // Listening again before asking. The two go on two connections, so a
  // motion can slip between them unseen; the answer still holds it.
  if (p.moved && !p.listening) p.Listen(true);
  p.moved = false;
  return p.Ask(at, error);
}

bool X11Pointer::MovedBeforeLastLook() const { return impl_->movedBeforeLook; }

}  // namespace qx
