#pragma once

#include <QString>

#include "platform/platform.h"
#include "profile/ini_store.h"
#include "state/shared_state.h"

namespace qx {

// The key of the standard-tools group in gTool.
inline const QString kToolKey = QStringLiteral("Tool");

// The profile section of the open group: "Gp" followed by gTool.
QString OpenGroupSection(const SharedState& state);

// Puts the record into row gAppHit of the open mini launcher, redraws its icon
// on miniLauncher and writes it to Gp.INI; an empty executable removes the
// record's three keys instead. The three keys are one write of the profile,
// stored or refused together; a failure is reported in one message box.
void StoreAppEntry(Platform& platform, SharedState& state, Surface& miniLauncher,
                   const QString& title, const QString& executable, const QString& folder);

// Writes the three keys of row gAppHit from the row arrays in one write:
// all three, or none when it fails.
IniResult WriteAppEntry(const SharedState& state);

}  // namespace qx
