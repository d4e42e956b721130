#pragma once

#include <QString>

namespace qx {

// Ending the desktop session: power off or restart the machine.
class Session {
 public:
  virtual ~Session() = default;
  virtual bool PowerOff(QString* error) = 0;
  virtual bool Reboot(QString* error) = 0;
};

}  // namespace qx
