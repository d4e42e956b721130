/*
 * Draws the find window by hand on its form, and turns keys and mouse releases into starts.
 * Loading builds the index from the profile and the start counts; from then on each change of the
 * text refills the list of matches, chooses the first and redraws every row. The matches are
 * pointers into the index, so the two are given up together on unloading. Rows count from 1 and
 * double as the hit areas, with 0 for no row chosen.
 */
#include "find/frm_find.h"

#include <cstdio>

#include "drawing/bevels.h"
#include "drawing/file_icon.h"
#include "launching/launch_entry.h"
#include "platform/cp932.h"

namespace qx {
namespace {

constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kRowLeft = 6;
constexpr int kRowRight = kFindWidth - 7;
constexpr int kTextLeft = 30;
constexpr int kCloseLeft = kFindWidth - 21;

int ByteCount(const QString& text) { return Cp932ByteCount(text); }

// The start of text that fits in width pixels, "…" marking a cut.
QString Fitted(const Surface& face, const QString& text, int width) {
  // When not even one character fits beside the mark, the loop ends with an empty cut and the mark
  // alone is returned.
  if (face.TextWidth(text) <= width) return text;
  QString cut = text;
  while (!cut.isEmpty() && face.TextWidth(cut + QStringLiteral("…")) > width) cut.chop(1);
  return cut + QStringLiteral("…");
}

}  // namespace

FrmFind::FrmFind(Platform& platform, SharedState& state, Form& bar)
    : DrawnWindow(platform, Areas{.count = kFindAreaClose}), state_(state), bar_(bar) {}

FrmFind::~FrmFind() {
  // The text box must let go of the events object here: that object is a member, and members are
  // destroyed before the base class.
  if (txt_) txt_->SetEvents(nullptr);
}

bool FrmFind::OnLoad() {
  std::vector<StartCount> counts;
  QString countsError;
  if (!state_.gStartsFile.isEmpty() &&
      !ReadStartCounts(state_.gStartsFile, &counts, &countsError)) {
    // The order then lacks the starts; finding still works.
    std::fprintf(stderr, "qxbar: %s\n", qPrintable(countsError));
  }
  IniResult read;
  index_ = FindIndex::Build(state_.gGpIni, counts, &read);
  if (!read.ok) {
    platform_.dialogs.MsgBox(read.error, kMbStop, kMessageTitle);
    return false;
  }

  Form& window = *form_;
  SetUpPanel(QStringLiteral("QxBar 検索"));
  window.SetKeyPreview(true);
  // The font is set before the text box is added, since the box takes the window's font.
  window.Canvas().SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 9, false, false, 128});
  const int width = kFindWidth * state_.gTwipsX;
  // The form is placed in twips, hence pixel sizes times twips per pixel. Half the difference of
  // the widths centres it under the bar, to the left of the bar's edge when the bar is the
  // narrower.
  window.Move(bar_.Left() + (bar_.Width() - width) / 2, bar_.Top() + bar_.Height(), width,
              kFindHeight * state_.gTwipsY);
  txt_ = &window.AddTextBox(44, 5, kCloseLeft - 50, 20);
  txt_->SetEvents(&txtEvents_);

  // Bounds are inclusive: row 1 covers 30 to 49, row 10 covers 210 to 229.
  for (int row = 1; row <= kFindRows; ++row) {
    hits_.SetArea(row, kRowLeft, RowTop(row), kRowRight, RowTop(row) + kFindRowHeight - 1);
  }
  hits_.SetArea(kFindAreaClose, kCloseLeft + 1, 9, kCloseLeft + 11, 19);
  DrawFrame();
  // With nothing typed yet, this lists the apps started most.
  ShowMatches();
  txt_->SetFocus();
  return true;
}

// The bar keeps the closed window until the next opening: its index goes now.
void FrmFind::OnUnload() {
  if (txt_) txt_->SetEvents(nullptr);
  // Cleared before the index, whose entries these pointers point to.
  shown_.clear();
  chosen_ = 0;
  index_ = FindIndex();
}

void FrmFind::DrawFrame() {
  Surface& face = form_->Canvas();
  DrawPanelFrame(face);
  const QString label = QStringLiteral("検索");
  DrawEmbossedText(face, 9, 9, label, ByteCount(label), kDarkBlue);
  DrawLabelButton(face, kCloseLeft, 8, 12, 12, QStringLiteral("×"), kBlack);
}

void FrmFind::ShowMatches() {
  shown_ = index_.Matches(txt_ ? txt_->Text() : QString(), kFindRows);
  chosen_ = shown_.empty() ? 0 : 1;
  // Rows past the last match are drawn too, which wipes what a longer list left there.
  for (int row = 1; row <= kFindRows; ++row) DrawRow(row);
  form_->Refresh();
}

// A match is a raised row, the chosen one sunken, as the mini launcher
// draws its rows; a row without a match is the bare face.
void FrmFind::DrawRow(int row) {
  Surface& face = form_->Canvas();
  const int top = RowTop(row);
  const int bottom = top + kFindRowHeight - 1;
  face.FilledBox(kRowLeft, top, kRowRight, bottom, kFaceGrey);
  const auto index = static_cast<size_t>(row - 1);
  if (index >= shown_.size()) {
    // Only a search for something can fail: a blank text box leaves the rows bare.
    if (row == 1 && txt_ && !txt_->Text().trimmed().isEmpty()) {
      const QString none = QStringLiteral("見つかりません");
      DrawEmbossedText(face, kTextLeft, top + 4, none, ByteCount(none), kDarkRed);
    }
    return;
  }
  const FindEntry& entry = *shown_[index];
  if (row == chosen_) {
    DrawSunken(face, kRowLeft, top, kRowRight, bottom);
  } else {
    DrawRaised(face, kRowLeft, top, kRowRight, bottom);
  }
  if (!entry.iconFile.isEmpty()) {
    DrawFileIcon(face, platform_.icons, kRowLeft + 3, top + 2, entry.iconFile, entry.iconIndex);
  }
  const QString place = PlaceText(entry);
  const int placeWidth = face.TextWidth(place);
  // The place is measured first and set against the right edge, and the title gets what remains: a
  // place 100 pixels wide starts at 249, which leaves the title 211.
  const int placeLeft = kRowRight - 4 - placeWidth;
  const QString title = Fitted(face, entry.title, placeLeft - 8 - kTextLeft);
  DrawEmbossedText(face, kTextLeft, top + 4, title, ByteCount(title), kBlack);
  DrawEmbossedText(face, placeLeft, top + 4, place, ByteCount(place), kPurple);
}

void FrmFind::Choose(int row) {
  // Up on the first row asks for row 0 and Down on the last for one too many; both end here, so
  // the choice stops at either end.
  if (row < 1 || row > static_cast<int>(shown_.size()) || row == chosen_) return;
  const int before = chosen_;
  // Set before drawing, since DrawRow compares with it to draw the old row raised and the new one
  // sunken.
  chosen_ = row;
  DrawRow(before);
  DrawRow(row);
  form_->Refresh();
}

void FrmFind::KeyDown(int keyCode, int shift) {
  if (Pressed() != 0) return;
  switch (keyCode) {
    case kKeyUp:
      Choose(chosen_ - 1);
      break;
    case kKeyDown:
      Choose(chosen_ + 1);
      break;
    case kKeyReturn:
      // Without matches the choice is 0, and Start would index before the first match.
      if (chosen_ != 0) Start(chosen_, shift);
      break;
    default:
      DrawnWindow::KeyDown(keyCode, shift);
      break;
  }
}

void FrmFind::AreaReleased(int area, const MouseEvent& release) {
  if (area == kFindAreaClose) {
    // Any mouse button closes here, while a row needs the left one and a match in it.
    Unload();
  } else if (release.button == kLeftButton && area <= static_cast<int>(shown_.size())) {
    Choose(area);
    Start(area, release.shift);
  }
}

// An app starts as from its mini launcher row: the same launching and
// messages, and the window closes unless Shift alone is held. A group
// opens its mini launcher in place of this window.
void FrmFind::Start(int row, int shift) {
  // A copy, because Unload clears both the matches and the index the entry lives in, and openGroup
  // still needs it afterwards.
  const FindEntry entry = *shown_[static_cast<size_t>(row - 1)];
  if (entry.kind == FindEntry::Kind::Group) {
    Unload();
    if (openGroup) openGroup(entry);
    return;
  }
  if (LaunchEntry(platform_, entry.executable, entry.workDir)) {
    NoteStart(state_.gStartsFile, entry.executable);
  }
  // Shift must be the only modifier to keep the window; a failed start closes it as well. The
  // window may already be unloaded by the time the launch returns, hence the check.
  if (shift != kShiftMask && IsLoaded()) Unload();
}

}  // namespace qx
