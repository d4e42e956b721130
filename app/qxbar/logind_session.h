#pragma once

#include "platform/session.h"

namespace qx {

// Powers off or restarts through logind on the system bus. Interactive, so
// that the session may ask the user for permission.
class LogindSession : public Session {
 public:
  bool PowerOff(QString* error) override;
  bool Reboot(QString* error) override;
};

}  // namespace qx
