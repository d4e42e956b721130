#pragma once

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <functional>
#include <optional>

namespace qx {

// The work area the window manager publishes for the current desktop
// (_NET_WORKAREA), in device pixels of the root window: one rectangle for
// the whole desktop, with every panel's reserved edge taken off. None
// without X11 or when the window manager publishes none.
std::optional<QRect> X11WorkArea();

// Runs changed when the window manager publishes another work area or
// switches the current desktop. Installed on the application while it lives;
// nothing happens without X11.
class X11WorkAreaWatch : public QAbstractNativeEventFilter {
 public:
  explicit X11WorkAreaWatch(std::function<void()> changed);
  ~X11WorkAreaWatch() override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<void()> changed_;
  unsigned workArea_ = 0;  // the atoms, 0 without X11
  unsigned currentDesktop_ = 0;
};

}  // namespace qx
