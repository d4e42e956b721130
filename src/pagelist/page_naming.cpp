// Naming a page: the editor under the rows, opened by a number button
// released with a button other than the left one.
#include "drawing/bevels.h"
#include "pagelist/frm_page.h"
#include "pagelist/page_layout.h"
#include "platform/cp932.h"
#include "profile/ini_store.h"
#include "profile/report.h"
#include "profile/schema.h"

namespace qx {

using pagelist::kStoreButton;

void FrmPage::BeginPageRename() {
  mEditRow = Pressed();
  const auto row = static_cast<size_t>(mEditRow);
  Surface& face = form_->Canvas();
  // The number button's bevel turns red for as long as the edit lasts.
  face.Box(hits_.HitLeft[row], hits_.HitTop[row], hits_.HitRight[row], hits_.HitBottom[row],
           0x0000FF);
  const pagelist::PageButton& b = kStoreButton;
  DrawLabelButton(face, b.x, b.y, b.width, b.height, QString::fromUtf16(b.caption), b.colour);
  // The keyboard stays where it was: the user clicks into the editor.
  txt_->SetText(mRowNames[row]);
  txt_->SetVisible(true);
  form_->Refresh();
}

void FrmPage::CommitPageRename() {
  if (!txt_->IsVisible()) return;
  const auto row = static_cast<size_t>(mEditRow);
  Surface& face = form_->Canvas();
  const int left = hits_.HitLeft[row];
  const int top = hits_.HitTop[row];
  const int right = hits_.HitRight[row];
  const int bottom = hits_.HitBottom[row];
  DrawRaised(face, left, top, right, bottom);
  // The raised bevel leaves the top right and bottom left corners red; the
  // button's own shadow runs through both.
  face.FilledBox(right, top, right, top, kShadow);
  face.FilledBox(left, bottom, left, bottom, kShadow);
  face.FilledBox(6, 216, 24, 234, kFaceGrey);
  txt_->SetVisible(false);
  const QString name = txt_->Text();
  mRowNames[row] = name;
  DrawRowName(mEditRow);
  form_->Refresh();

  const QString section = PageSection(PageOfRow(mEditRow));
  const IniResult stored = name.isEmpty() ? DeleteIniSection(section, state_.gPgIni)
                                          : WriteIni(section, kPgName, name, state_.gPgIni);
  // A name the profile can never hold leaves the row with the one it has.
  if (stored.refused) {
    mRowNames[row] = ReadIni(section, kPgName, state_.gPgIni);
    DrawRowName(mEditRow);
    form_->Refresh();
  }
  ReportIniFailure(platform_.dialogs, stored);
}

// The name alone: the number button keeps its text.
void FrmPage::DrawRowName(int row) {
  Surface& face = form_->Canvas();
  const int y = pagelist::RowTextTop(row);
  face.FilledBox(30, y, 229, y + 14, kFaceGrey);
  const QString& name = mRowNames[static_cast<size_t>(row)];
  DrawEmbossedText(face, 30, y, name, Cp932ByteCount(name), kDarkBlue);
}

void FrmPage::TxtEvents::KeyDown(int keyCode, int /*shift*/) {
  if (keyCode == kKeyReturn) page_.CommitPageRename();
}

// Enter neither types into the editor nor sounds the bell.
int FrmPage::TxtEvents::KeyPress(int character) { return character == kKeyReturn ? 0 : character; }

}  // namespace qx
