#pragma once

#include <QPoint>
#include <QString>
#include <memory>

namespace qx {

// The pointer position on an X display, looked at by the bar's timer
// without waking Qt's event thread.
//
// Each look asks the server on a connection of its own, so that the answer
// wakes only the waiting look, not Qt's event thread. Every look asks
// afresh: at the bar's tick the answer of the look before is a tick old,
// and a pointer moved by a program or an absolute device (a warp, a remote
// desktop, a tablet; none gives raw motion) would be seen a tick late.
//
// Whether the pointer moved between two looks is known for the Wayland
// case, where the display keeps the position the pointer had when it left
// the X windows: raw motion of a device (listened for until first seen
// after a look, so that a moving mouse wakes the program about once per
// look) and every pointer event in the program's own windows (motion,
// entering, leaving) count as movement.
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
  // Whether the pointer moved on the X windows between the last look and
  // the one before it: raw motion of a device, or any pointer event in the
  // program's windows.
  bool MovedBeforeLastLook() const;

 private:
  struct Impl;
  explicit X11Pointer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace qx
