/*
 * Registers a key combination on the X root window and runs a callback when it is pressed,
 * whichever window has the focus. GrabX11Key turns the text into a keysym, finds the key code that
 * carries it, and hands that to an X11Key, which grabs it over Qt's own connection. Presses then
 * come through Qt's event loop into the native event filter. Destroying the returned object ends
 * both the filter and the grabs.
 */
#include "platform/qt/x11_global_key.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <cstdlib>
#include <vector>

namespace qx {
namespace {

constexpr uint8_t kBadAccess = 10;
// The locks that must not stop the key: Caps Lock and Num Lock (Mod2 on
// every common keyboard map).
constexpr uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                   XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// Null without a QGuiApplication or when Qt runs on a platform other than X11. The connection
// stays Qt's and is not closed here.
xcb_connection_t* QtConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

// The X keysym of a Qt key, or 0 for a key this does not offer.
uint32_t KeysymOf(int key) {
  // Letters, digits and Space have keysyms equal to their ASCII codes, with small letters for the
  // unshifted key. Function keys run on from F1: F12 is 0xFFBE + 11 = 0xFFC9.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + static_cast<uint32_t>(key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + static_cast<uint32_t>(key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
    return 0xFFBE + static_cast<uint32_t>(key - Qt::Key_F1);
  if (key == Qt::Key_Space) return ' ';
  return 0;
}

uint16_t MasksOf(Qt::KeyboardModifiers modifiers) {
  uint16_t masks = 0;
  if (modifiers & Qt::ShiftModifier) masks |= XCB_MOD_MASK_SHIFT;
  if (modifiers & Qt::ControlModifier) masks |= XCB_MOD_MASK_CONTROL;
  if (modifiers & Qt::AltModifier) masks |= XCB_MOD_MASK_1;
  if (modifiers & Qt::MetaModifier) masks |= XCB_MOD_MASK_4;
  return masks;
}

// The first key code whose map holds the keysym; 0 for none.
xcb_keycode_t KeycodeOf(xcb_connection_t* connection, uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
      connection,
      xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
      nullptr);
  if (map == nullptr) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  const int perCode = map->keysyms_per_keycode;
  xcb_keycode_t found = 0;
  for (int code = 0; code < count && found == 0; ++code) {
    // Only the plain and shifted columns of the first group count, so a digit typed with Shift is
    // still found.
    for (int column = 0; column < perCode && column < 2; ++column) {
      if (syms[code * perCode + column] == keysym) {
        found = static_cast<xcb_keycode_t>(setup->min_keycode + code);
        break;
      }
    }
  }
  std::free(map);
  return found;
}

class X11Key : public GlobalKey, public QAbstractNativeEventFilter {
 public:
  X11Key(xcb_connection_t* connection, xcb_keycode_t keycode, uint16_t masks,
         std::function<void()> pressed)
      : connection_(connection),
        root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root),
        keycode_(keycode),
        masks_(masks),
        pressed_(std::move(pressed)) {}

  ~X11Key() override {
    // The filter goes first, so no further press reaches pressed_; the application object must
    // still exist. Only the combinations in grabbed_ are released, which also covers a Grab that
    // failed halfway.
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (uint16_t lock : grabbed_) xcb_ungrab_key(connection_, keycode_, root_, masks_ | lock);
    xcb_flush(connection_);
  }

  // False when another program holds the keys.
  bool Grab() {
    // X compares modifiers exactly, so each lock state needs its own grab: Ctrl+Alt, 0x0C, is
    // grabbed as 0x0C, 0x0E, 0x1C and 0x1E.
    for (uint16_t lock : kLockMasks) {
      xcb_generic_error_t* error = xcb_request_check(
          connection_, xcb_grab_key_checked(connection_, 1, root_, masks_ | lock, keycode_,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
      if (error != nullptr) {
        // Only a combination held elsewhere fails the whole; another error just leaves out that
        // lock state.
        const bool held = error->error_code == kBadAccess;
        std::free(error);
        if (held) return false;
        continue;
      }
      grabbed_.push_back(lock);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    return !grabbed_.empty();
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    const uint16_t relevant =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    // The lock bits are not in relevant, so a press with Caps Lock on still equals masks_.
    if (press->event != root_ || press->detail != keycode_ || (press->state & relevant) != masks_) {
      return false;
    }
    if (pressed_) pressed_();
    return true;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_keycode_t keycode_;
  uint16_t masks_;
  std::function<void()> pressed_;
  std::vector<uint16_t> grabbed_;
};

}  // namespace

std::unique_ptr<GlobalKey> GrabX11Key(const QString& keys, std::function<void()> pressed,
                                      QString* error) {
  QString text = keys.trimmed();
  // QKeySequence knows this key as Meta: "win+F12" becomes "Meta+F12".
  for (const char* name : {"Super+", "Win+"}) {
    text.replace(QLatin1String(name), QStringLiteral("Meta+"), Qt::CaseInsensitive);
  }
  const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
  // Just one chord is taken: "Ctrl+K, Ctrl+C" counts 2 and gets keysym 0, as empty text does.
  const uint32_t keysym = sequence.count() == 1 ? KeysymOf(sequence[0].key()) : 0;
  if (keysym == 0) {
    *error = QStringLiteral("キーの書き方が分かりません (書き方の例: Ctrl+Alt+F、Super+F)");
    return nullptr;
  }
  xcb_connection_t* connection = QtConnection();
  if (connection == nullptr) {
    *error = QStringLiteral("X11 のセッションでしか使えません");
    return nullptr;
  }
  const xcb_keycode_t keycode = KeycodeOf(connection, keysym);
  if (keycode == 0) {
    *error = QStringLiteral("そのキーはこのキーボードにありません");
    return nullptr;
  }
  auto key = std::make_unique<X11Key>(connection, keycode, MasksOf(sequence[0].keyboardModifiers()),
                                      std::move(pressed));
  // On failure the return destroys key, which releases the grabs already made.
  if (!key->Grab()) {
    *error = QStringLiteral("ほかのプログラムがこのキーを使っています");
    return nullptr;
  }
  return key;
}

}  // namespace qx
