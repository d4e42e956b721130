#pragma once

#include <QString>
#include <memory>

#include "platform/desktop.h"

namespace qx {

// A lock held for the life of the process, one per profile folder: a second
// bar on the same profile finds it taken. The kernel drops it when the
// process ends, however it ends.
std::unique_ptr<InstanceGuard> ClaimFolderLock(const QString& folder);

}  // namespace qx
