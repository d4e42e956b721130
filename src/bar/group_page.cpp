// The bar's pages: 99 pages of 30 groups, read from the profile at each load.
#include <chrono>
#include <cmath>
#include <random>
#include <utility>

#include "bar/frm_gp.h"
#include "drawing/bar_cells.h"
#include "drawing/bevels.h"
#include "drawing/file_icon.h"
#include "profile/schema.h"

namespace qx {
namespace {

// Maps r from 0 to 1 onto 200 to 255, so every component stays pale; 0.5 gives 227.5, which the
// default rounding mode takes to the even 228.
int RoundedComponent(double r) { return static_cast<int>(std::nearbyint(200.0 + 55.0 * r)); }

}  // namespace

Colour FrmGp::CellBackground() {
  // With 256 colours or fewer the cells keep the plain face grey and no random colour is drawn.
  if (mColorCount <= 256) return kFaceGrey;
  // A fresh seed from the clock at every load, so each page gets a new colour.
  std::mt19937 random(static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int red = RoundedComponent(unit(random));
  const int green = RoundedComponent(unit(random));
  const int blue = RoundedComponent(unit(random));
  return MakeColour(red, green, blue);
}

// Loads page gPage into the 30 slots, with mBusy set throughout. The page number is drawn twice:
// on the loading colour first, then on grey once all slots are done, and that second call's
// Refresh also comes after the icons.
void FrmGp::LoadGroupPage() {
  mBusy = true;
  // Entries still waiting belong to the page being replaced; kept, they would later be drawn into
  // this page's cells.
  iconsLeftOpen_.clear();
  DrawPageNumber(kPageLoadingColour);
  const Colour background = CellBackground();
  Surface& face = form_->Canvas();
  for (int slot = 1; slot <= 30; ++slot) {
    const int a = BarIconLeft(slot);
    face.FilledBox(a, 2, a + 15, 17, background);
    const QString section = GroupSection(GroupNumber(state_.gPage, slot));
    state_.gGroupNames[slot] = ReadIni(section, kGpName, state_.gGpIni);
    const QString iconFile = ReadIni(section, kIconName, state_.gGpIni);
    const int iconIndex = IniWholeNumber(ReadIni(section, kIconNo, state_.gGpIni));
    // A group without a name gets only the background, even if the profile gives it an icon.
    if (!state_.gGroupNames[slot].isEmpty() &&
        !DrawFileIcon(face, platform_.icons, a, 2, iconFile, iconIndex)) {
      iconsLeftOpen_.push_back({slot, iconFile, iconIndex});
    }
  }
  DrawPageNumber(kFaceGrey);
  mBusy = false;
}

void FrmGp::DrawIconsLeftOpen() {
  // Turned off at the first run, so the timer does not repeat; it is null until start-up has
  // created it.
  if (pageFinisher_) pageFinisher_->SetEnabled(false);
  if (iconsLeftOpen_.empty() || mBusy) return;
  Surface& face = form_->Canvas();
  // Nothing was drawn over their cell backgrounds.
  for (const IconLeftOpen& icon : std::exchange(iconsLeftOpen_, {})) {
    DrawFileIcon(face, platform_.icons, BarIconLeft(icon.slot), 2, icon.file, icon.index);
  }
  form_->Refresh();
}

void FrmGp::DrawPageNumber(Colour background) {
  Surface& face = form_->Canvas();
  face.FilledBox(543, 3, 556, 16, background);
  // Pads to two digits: page 7 gives "007" and then "07", page 12 gives "0012" and then "12".
  const QString text = (QStringLiteral("00") + QString::number(state_.gPage)).right(2);
  DrawEmbossedText(face, 544, 2, text, 2, kDarkBlue);
  form_->Refresh();
}

void FrmGp::NextPage() {
  if (state_.gPage == 99) return;
  ++state_.gPage;
  LoadGroupPage();
}

void FrmGp::PrevPage() {
  if (state_.gPage == 1) return;
  --state_.gPage;
  LoadGroupPage();
}

void FrmGp::ShowJumpedPage(int previousPage) {
  // The page list offers a page 100 that the bar does not have.
  if (state_.gPage == 100) {
    // No load runs here, so the names and icons loaded last stay and only the number has to be put
    // back.
    state_.gPage = previousPage;
    return;
  }
  LoadGroupPage();
}

}  // namespace qx
