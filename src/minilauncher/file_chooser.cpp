/*
 * Turns the path picked in the file dialog into a folder and a bare name at its last "/", handing
 * both back through the shared state.
 */
#include "minilauncher/file_chooser.h"

namespace qx {

void BrowseFile(Dialogs& dialogs, SharedState& state, Form* owner) {
  OpenFileRecord& ofn = state.gOfn;
  ofn.file.clear();
  if (!dialogs.GetOpenFileName(ofn, owner)) {
    ofn.file.clear();
    return;
  }
  const QString path = ofn.file.trimmed();
  const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
  // A bare name tells no folder, so gPickedDir stays as it was.
  if (separator < 0) {
    ofn.file = path;
    return;
  }
  state.gPickedDir = path.left(separator);
  ofn.file = path.mid(separator + 1);
}

QString FolderPartOf(const QString& path) {
  const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
  return separator < 0 ? QString() : path.left(separator);
}

}  // namespace qx
