#pragma once

#include <QString>
#include <array>

#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace qx {

// The state the windows share, under the names they use for it. One is owned
// by the running program and handed to every window it creates.
struct SharedState {
  // Start-up (bar): profile paths, help page, Windows folder, pixel scale, switches.
  QString gGpIni;
  QString gPgIni;
  QString gHelpFile;
  QString gWinDir;
  // How often each app was started, in the user's state folder; empty keeps no count.
  QString gStartsFile;
  int gTwipsX = 15;
  int gTwipsY = 15;
  QString gUpDown = QStringLiteral("B");
  QString gHyoji = QStringLiteral("F");

  // Pages (bar): the current page and the group names of its 30 slots, 1-based.
  int gPage = 1;
  std::array<QString, 31> gGroupNames;

  // Bar commands: the pressed area (also the slot being opened or edited),
  // the open group's key, the group being edited.
  int gGroupHit = 0;
  QString gTool;
  QString gIconName;
  int gIconNo = 0;

  // Mini launcher: open or not, first app shown, pressed row, the five rows.
  bool gAppOpen = false;
  int gAppTop = 1;
  int gAppHit = 0;
  std::array<QString, 6> gAppNames;
  std::array<QString, 6> gExeNames;
  std::array<QString, 6> gWorkDirs;

  // File chooser record and the folder of its last choice.
  OpenFileRecord gOfn;
  QString gPickedDir;

  // Filer drag origin: 1 when the last drag began in its folder list, 0 in
  // its file list. While the filer is open, its two lists, from which a drop
  // on the mini launcher reads the dragged item.
  int gDragFromDir = -1;
  const DirList* gFilerDir1 = nullptr;
  const FileList* gFilerFile1 = nullptr;

  // Hover tip area, pointer position.
  int gTipArea = 0;
  ScreenPoint gCursor;
};

}  // namespace qx
