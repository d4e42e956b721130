#pragma once

#include <QString>
#include <QStringList>

#include "platform/dialogs.h"
#include "state/shared_state.h"

namespace qx {

// Shows the file-open dialog over owner with the title, starting folder and
// filter the caller put in gOfn. On a choice gOfn.file holds the bare file
// name and gPickedDir its folder (a file in the root folder gives the empty
// folder); on a cancel gOfn.file is empty and gPickedDir keeps its value.
void BrowseFile(Dialogs& dialogs, SharedState& state, Form* owner);

// The part of a path before its last "/", or the empty text when it has none.
QString FolderPartOf(const QString& path);

}  // namespace qx
