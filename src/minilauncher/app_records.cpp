/*
 * Keeps one record of the open group the same in the row arrays and in the group's profile
 * section. gAppHit must name the row before either writer runs, and the record's number is gAppHit
 * + gAppTop - 1, so row 3 with gAppTop at 6 is app 8. StoreAppEntry fills the arrays first,
 * because WriteAppEntry takes its values from them and not from parameters.
 */
#include "minilauncher/app_records.h"

#include "drawing/file_icon.h"
#include "minilauncher/form_app.h"
#include "profile/report.h"
#include "profile/schema.h"

namespace qx {
namespace {

// The app number of row gAppHit.
int HitAppNumber(const SharedState& state) { return state.gAppHit + state.gAppTop - 1; }

}  // namespace

QString OpenGroupSection(const SharedState& state) { return QStringLiteral("Gp") + state.gTool; }

IniResult WriteAppEntry(const SharedState& state) {
  const QString section = OpenGroupSection(state);
  const int k = HitAppNumber(state);
  const auto row = static_cast<size_t>(state.gAppHit);
  return WriteIniEntries(section,
                         {{AppKey(kAppName, k), state.gAppNames[row]},
                          {AppKey(kExeName, k), state.gExeNames[row]},
                          {AppKey(kWorkDir, k), state.gWorkDirs[row]}},
                         state.gGpIni);
}

void StoreAppEntry(Platform& platform, SharedState& state, Surface& miniLauncher,
                   const QString& title, const QString& executable, const QString& folder) {
  const int row = state.gAppHit;
  const auto r = static_cast<size_t>(row);
  // The row on show takes the values whatever the profile then does.
  state.gAppNames[r] = title;
  state.gExeNames[r] = executable;
  state.gWorkDirs[r] = folder;

  const int top = IconBoxTop(row);
  // Wipes the old icon first: when the executable is empty nothing is drawn here afterwards, and a
  // removed app would keep its picture.
  miniLauncher.FilledBox(2, top, 17, top + 15, kFaceGrey);
  if (!executable.isEmpty()) {
    // The result is held until the icon is drawn, so a failure is reported with the row already
    // showing its new app.
    const IniResult written = WriteAppEntry(state);
    DrawFileIcon(miniLauncher, platform.icons, 2, top, state.gExeNames[r], 0);
    ReportIniFailure(platform.dialogs, written);
    return;
  }

  // Removing leaves a gap: the apps after it keep their numbers.
  const QString section = OpenGroupSection(state);
  const int k = HitAppNumber(state);
  const QStringList keys{AppKey(kAppName, k), AppKey(kExeName, k), AppKey(kWorkDir, k)};
  ReportIniFailure(platform.dialogs, DeleteIniKeys(section, keys, state.gGpIni));
}

}  // namespace qx
