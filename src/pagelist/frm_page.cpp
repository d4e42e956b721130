/*
 * Builds the page list window, draws its ten rows and routes mouse releases. The area number ties
 * everything together: the button tables give it, OnLoad and DrawArrows register it in hits_,
 * RefusesArea filters it and AreaReleased acts on it. mScreen decides which ten pages the rows
 * stand for, so each change of it is followed by DrawPageNames, which also refills mRowNames for
 * the name editor.
 */
#include "pagelist/frm_page.h"

#include "drawing/bevels.h"
#include "pagelist/page_layout.h"
#include "platform/cp932.h"
#include "profile/ini_store.h"
#include "profile/schema.h"

namespace qx {
namespace {

using pagelist::PageButton;
using pagelist::RowTextTop;
using pagelist::RowTop;

constexpr Colour kTeal = 0x808000;
constexpr Colour kGreen = 0x008000;

const QString kListFace = QStringLiteral("ＭＳ ゴシック");

// The buttons other than the row numbers. The arrows' faces are blank: their
// triangles are drawn over them. Area 14 is drawn only during an edit.
constexpr PageButton kUp = {11, 6, 5, 18, 9, u" ", kBlack};
constexpr PageButton kDown = {12, 6, 14, 18, 9, u" ", kBlack};
constexpr PageButton kClose = {13, 221, 5, 12, 12, u"×", kBlack};
constexpr PageButton kBottom[] = {
    {15, 6, 242, 29, 19, u"？", kOlive},
    {16, 42, 242, 59, 19, u"簡易？", kOlive},
    {17, 108, 242, 53, 19, u"設定", kPurple},
    {18, 168, 242, 65, 19, u"ﾊﾞｰｼﾞｮﾝ", kTeal},
};

struct Segment {
  int x1, y1, x2, y2;
};
constexpr Segment kUpTriangle[] = {
    {15, 8, 11, 12}, {15, 8, 19, 12}, {12, 11, 19, 11}, {15, 9, 15, 10}, {14, 10, 17, 10}};
constexpr Segment kDownTriangle[] = {
    {15, 20, 11, 16}, {15, 20, 19, 16}, {12, 17, 19, 17}, {15, 19, 15, 20}, {14, 18, 17, 18}};

// The area number is the row number, so AreaReleased can pass it straight to PageOfRow. The
// caption is null because OnLoad draws the digits itself.
PageButton RowButton(int row) { return {row, 6, RowTop(row), 18, 18, nullptr, kBlack}; }

// Two characters, right-aligned: " 1" ... "99", and "00" for 100.
QString TwoDigits(int number) { return (QStringLiteral("  ") + QString::number(number)).right(2); }

}  // namespace

FrmPage::FrmPage(Platform& platform, SharedState& state, Form& bar)
    : DrawnWindow(platform, Areas{.count = kPageListAreas}), state_(state), bar_(bar) {}

FrmPage::~FrmPage() {
  // txtEvents_ is a member and dies with this object, so the box must let go of it first. txt_ is
  // still null if OnLoad never ran.
  if (txt_) txt_->SetEvents(nullptr);
}

bool FrmPage::OnLoad() {
  Form& list = *form_;
  SetUpPanel(QStringLiteral("ページ一覧"));
  Surface& face = list.Canvas();
  // The editor takes the font the surface has when it is made.
  face.SetFont(FontSpec{kListFace, 9.75, false, false, 128});
  txt_ = &list.AddTextBox(28, 216, 203, 19);
  // The box's visibility is the only mark of a running edit: RefusesArea and CommitPageRename both
  // test it.
  txt_->SetVisible(false);
  txt_->SetEvents(&txtEvents_);
  face.SetFont(FontSpec{kListFace, 9, false, false, 128});
  face.SetTextColour(kBlack);

  // Lines up the right edges: a bar at left 3000 and 6000 wide puts the list at 3000 + 6000 - 3585
  // = 5415. The frame below is measured from the surface, so the size is set first.
  list.Move(bar_.Left() + bar_.Width() - kPageListWidthTwips, bar_.Top() + bar_.Height(),
            kPageListWidthTwips, kPageListHeightTwips);
  // The frame follows the window's pixel size.
  const int w = face.Width();
  const int h = face.Height();
  face.Box(0, 0, w - 1, h - 1, kBlack);
  face.Line(1, 1, 1, h - 2, kWhite);
  face.Line(1, 1, w - 2, 1, kWhite);
  face.Line(w - 2, h - 2, w - 2, 1, kShadow);
  face.Line(w - 2, h - 2, 1, h - 2, kShadow);

  DrawArrows();
  const auto fill = [this](const PageButton& b) {
    // The hit area lies one pixel inside the button's outline: row 1, at (6, 26) and 18 square,
    // answers from (7, 27) to (23, 43).
    hits_.SetArea(b.area, b.x + 1, b.y + 1, b.x + b.width - 1, b.y + b.height - 1);
  };
  const auto draw = [&face](const PageButton& b) {
    DrawLabelButton(face, b.x, b.y, b.width, b.height, QString::fromUtf16(b.caption), b.colour);
  };
  fill(kClose);
  draw(kClose);
  for (const PageButton& b : kBottom) {
    fill(b);
    draw(b);
  }
  DrawNameFields();
  // Registered but not drawn; RefusesArea keeps it dead until the editor shows.
  fill(pagelist::kStoreButton);
  DrawHeader();

  // DrawPageNames sets no font of its own, so this one must still be selected whenever the rows
  // are redrawn.
  face.SetFont(FontSpec{kListFace, 10, false, false, 128});
  for (int row = 1; row <= kPageListRows; ++row) {
    const PageButton b = RowButton(row);
    fill(b);
    DrawLabelButton(face, b.x, b.y, b.width, b.height, TwoDigits(row), kBlack);
  }
  mScreen = 1;
  DrawPageNames();
  return true;
}

void FrmPage::DrawArrows() {
  Surface& face = form_->Canvas();
  for (const PageButton& b : {kUp, kDown}) {
    hits_.SetArea(b.area, b.x + 1, b.y + 1, b.x + b.width - 1, b.y + b.height - 1);
    DrawLabelButton(face, b.x, b.y, b.width, b.height, QString::fromUtf16(b.caption), b.colour);
  }
  for (const Segment& s : kUpTriangle) face.Line(s.x1, s.y1, s.x2, s.y2, kDarkBlue);
  for (const Segment& s : kDownTriangle) face.Line(s.x1, s.y1, s.x2, s.y2, kDarkBlue);
}

// Drawn once, at load. The fills in DrawPageNames stay inside these frames, so changing screens
// leaves them intact.
void FrmPage::DrawNameFields() {
  Surface& face = form_->Canvas();
  for (int row = 1; row <= kPageListRows; ++row) {
    const int y0 = RowTop(row);
    face.Box(28, y0, 231, y0 + 18, kBlack);
    face.Box(29, y0 + 1, 230, y0 + 17, kShadow);
    face.Line(230, y0 + 17, 230, y0, kWhite);
    face.Line(230, y0 + 17, 28, y0 + 17, kWhite);
  }
}

// Read in turn, the two texts say: jump, left click, register, right click.
void FrmPage::DrawHeader() {
  Surface& face = form_->Canvas();
  DrawEmbossedText(face, 32, 7, QStringLiteral("ジャンプ          登録"), 22, kDarkRed);
  DrawEmbossedText(face, 82, 7, QStringLiteral("[左ｸﾘｯｸ]      [右ｸﾘｯｸ]"), 22, kGreen);
}

void FrmPage::DrawPageNames() {
  Surface& face = form_->Canvas();
  for (int row = 1; row <= kPageListRows; ++row) {
    // On screen 3, row 4 is page (3 - 1) * 10 + 4 = 24.
    const int page = PageOfRow(row);
    mRowNames[static_cast<size_t>(row)] = ReadIni(PageSection(page), kPgName, state_.gPgIni);
    const int y = RowTextTop(row);
    face.FilledBox(30, y, 229, y + 14, kFaceGrey);
    face.FilledBox(8, y, 22, y + 14, kFaceGrey);
    const QString& name = mRowNames[static_cast<size_t>(row)];
    // TextOut is given code page 932 bytes, not characters: three full-width characters and one
    // half-width digit make 7.
    const int nameBytes = Cp932ByteCount(name);
    const QString number = TwoDigits(page);
    face.SetTextColour(kWhite);
    face.TextOut(30, y, name, nameBytes);
    face.TextOut(8, y, number, 2);
    face.SetTextColour(kDarkBlue);
    face.TextOut(31, y + 1, name, nameBytes);
    face.SetTextColour(kBlack);
    face.TextOut(9, y + 1, number, 2);
  }
  form_->Refresh();
}

bool FrmPage::RefusesArea(int area) {
  // While a name is edited its row and screen stay fixed.
  if (txt_->IsVisible()) return area >= 1 && area <= 12;
  // Without an edit there is no row to store, so only the confirm button is refused.
  return area == pagelist::kStoreButton.area;
}

void FrmPage::AreaReleased(int area, const MouseEvent& release) {
  if (area >= 1 && area <= kPageListRows) {
    if (release.button == kLeftButton) {
      state_.gPage = PageOfRow(area);
      Unload();
    } else {
      // Takes no row: it reads the pressed area itself through Pressed().
      BeginPageRename();
    }
    return;
  }
  switch (area) {
    case 11:
      // The screens do not wrap round: the arrows do nothing at the first and the last.
      if (mScreen == 1) return;
      --mScreen;
      DrawPageNames();
      break;
    case 12:
      if (mScreen == kPageListScreens) return;
      ++mScreen;
      DrawPageNames();
      break;
    case 13:
      Unload();
      break;
    case 14:
      CommitPageRename();
      break;
    case 15:
      OpenHelp();
      break;
    case 16:
    case 17:
    case 18:
      // Areas 16, 17 and 18 become panel kinds 1, 2 and 3, so the bottom buttons must keep this
      // order.
      DrawInfoPanel(area - 15);
      break;
    default:
      break;
  }
}

}  // namespace qx
