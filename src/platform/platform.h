#pragma once

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/icons.h"
#include "platform/session.h"
#include "platform/shell.h"

namespace qx {

// Every service a window may use. The program builds the real ones, tests
// build fakes where a real one would reach outside the test.
struct Platform {
  Desktop& desktop;
  Screen& screen;
  Dialogs& dialogs;
  Shell& shell;
  IconSource& icons;
  Session& session;
};

}  // namespace qx
