#pragma once

#include <QPoint>
#include <QString>
#include <memory>

namespace qx {

// The pointer position on an X display, looked at by the bar's timer
// without waking the program, or the server's reply reaching it, in between.
//
// Asking the server is a round trip: the program sleeps until the answer
// comes, and Qt's event thread wakes with it. Instead each look sends the
// question for the next look on a connection of its own that nothing waits
// on, and takes the answer to the previous one, which has long arrived.
// That answer is as old as the previous look, so a device moving the
// pointer (raw motion, reported wherever the pointer is on the X screen)
// makes the next look ask and wait for a fresh answer; only a pointer moved
// by a program (a warp, which gives no raw motion) is seen one look late.
// The raw motion is listened for only until it is first seen after a look,
// so a moving mouse wakes the program about once per look, not per motion.
class X11Pointer {
 public:
  // Null, and why in *error, without X11 or when the display cannot be
  // reached a second time.
  static std::unique_ptr<X11Pointer> Create(QString* error);
  ~X11Pointer();
  X11Pointer(const X11Pointer&) = delete;
  X11Pointer& operator=(const X11Pointer&) = delete;

  // In device pixels of the root window. False, and why in *error, once the
  // connection has broken.
  bool Position(QPoint* at, QString* error);
  // Whether a device moved the pointer on the X windows between the last
  // look and the one before it.
  bool MovedBeforeLastLook() const;

 private:
  struct Impl;
  explicit X11Pointer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace qx
