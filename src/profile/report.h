#pragma once

#include "platform/dialogs.h"
#include "profile/ini_store.h"

namespace qx {

// The title of the program's message boxes.
inline const QString kIniMessageTitle = QStringLiteral("QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");

// Shows one stop message box naming the file and the reason when the
// operation failed; nothing when it succeeded.
void ReportIniFailure(Dialogs& dialogs, const IniResult& result);

}  // namespace qx
