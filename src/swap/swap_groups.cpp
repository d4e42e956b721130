// Exchanging two groups: one locked write of Gp.INI, then the bar's cells.
#include "drawing/bar_cells.h"
#include "drawing/file_icon.h"
#include "profile/ini_store.h"
#include "profile/report.h"
#include "profile/schema.h"
#include "swap/frm_kokan.h"

namespace qx {
namespace {

// The number of a field: its digits as a decimal number, leading zeros
// allowed; 0 for an empty field or anything that is not digits alone.
int FieldNumber(const QString& text) {
  if (text.isEmpty() || text.size() > kSwapFieldDigits) return 0;
  int number = 0;
  for (QChar c : text) {
    if (c < u'0' || c > u'9') return 0;
    number = number * 10 + (c.unicode() - u'0');
  }
  return number;
}

}  // namespace

void FrmKokan::SwapGroups() {
  if (mSwapping) return;
  const int a = FieldNumber(Txt(1).Text());
  const int b = FieldNumber(Txt(2).Text());
  if (a == 0 || b == 0) return;
  mSwapping = true;
  // Both groups move in one write: the file goes from the old places to the
  // new ones, and a crash at any moment leaves one of the two.
  const IniResult result = SwapIniSections(GroupSection(a), GroupSection(b), state_.gGpIni);
  if (!result.ok) {
    ReportIniFailure(platform_.dialogs, result);
    mSwapping = false;
    return;
  }
  ReloadPageNames();
  RedrawCell(a);
  RedrawCell(b);
  bar_.Refresh();
  Unload();
  mSwapping = false;
}

void FrmKokan::ReloadPageNames() {
  for (int slot = 1; slot <= kGroupsPerPage; ++slot) {
    state_.gGroupNames[static_cast<size_t>(slot)] =
        ReadIni(GroupSection(GroupNumber(state_.gPage, slot)), kGpName, state_.gGpIni);
  }
}

// A cell shows the group's icon even when the group has no name, and stays
// empty without an icon file, whatever colour the page was drawn in.
void FrmKokan::RedrawCell(int groupNumber) {
  const int first = GroupNumber(state_.gPage, 1);
  if (groupNumber < first || groupNumber >= first + kGroupsPerPage) return;
  const int x = BarIconLeft(groupNumber - first + 1);
  Surface& cells = bar_.Canvas();
  cells.FilledBox(x, 2, x + 15, 17, kFaceGrey);
  const QString section = GroupSection(groupNumber);
  const QString iconName = ReadIni(section, kIconName, state_.gGpIni);
  if (iconName.isEmpty()) return;
  const int iconNo = IniWholeNumber(ReadIni(section, kIconNo, state_.gGpIni));
  DrawFileIcon(cells, platform_.icons, x, 2, iconName, iconNo);
}

}  // namespace qx
