#include "groupsettings/frm_gp_settei.h"

#include <stdexcept>
#include <string>

#include "drawing/bar_cells.h"
#include "drawing/bevels.h"
#include "drawing/file_icon.h"
#include "minilauncher/file_chooser.h"
#include "profile/ini_store.h"
#include "profile/report.h"
#include "profile/schema.h"

namespace qx {
namespace {

const QString kDeleteQuestion = QStringLiteral("このｸﾞﾙｰﾌﾟに属するﾐﾆﾗﾝﾁｬの設定も") + u'\n' +
                                QStringLiteral("全て削除されますがよろしいですか？");
const QString kChooserTitle = QStringLiteral("ｱｲｺﾝﾌｧｲﾙ選択");
const QString kDefaultIconFile = QStringLiteral("/system/Shell32.dll");

// Client area in twips: 328 × 55 pixels at 15 twips to the pixel.
constexpr int kClientWidthTwips = 4920;
constexpr int kClientHeightTwips = 825;
// The dialog opens just under the bar.
constexpr int kTopPixels = 20;

struct LabelButton {
  int area;
  int x, y, width, height;
  const char16_t* caption;
  Colour colour;
};

// The caption of area 1 ends in a blank: its centred text leaves room at the
// right for the small square of area 7, which lies inside area 1.
constexpr LabelButton kButtons[] = {
    {1, 3, 30, 68, 21, u"ｱｲｺﾝ指定 ", kBlack}, {2, 176, 30, 45, 21, u"設定", kDarkBlue},
    {3, 227, 30, 45, 21, u"削除", kDarkRed},  {4, 278, 30, 45, 21, u"ｷｬﾝｾﾙ", kOlive},
    {5, 103, 30, 18, 21, u"<", kBlack},       {6, 124, 30, 18, 21, u">", kBlack},
};

struct Rect {
  int left, top, right, bottom;
};

// Hit rectangles, inclusive; area 7 is the small square inside area 1.
constexpr Rect kHitRects[kGpSetteiAreas] = {
    {4, 31, 70, 50},    {177, 31, 220, 50}, {228, 31, 271, 50}, {279, 31, 322, 50},
    {104, 31, 120, 50}, {125, 31, 141, 50}, {63, 33, 68, 39},
};

}  // namespace

FrmGpSettei::FrmGpSettei(Platform& platform, SharedState& state, Form& bar)
    // Searched from 7 down, so that a press in the small square is area 7.
    : DrawnWindow(platform, Areas{.count = kGpSetteiAreas, .order = SearchOrder::Descending}),
      state_(state),
      bar_(bar) {}

FrmGpSettei::~FrmGpSettei() = default;

int FrmGpSettei::GroupNumberEdited() const { return GroupNumber(state_.gPage, state_.gGroupHit); }

bool FrmGpSettei::OnLoad() {
  if (state_.gGroupHit < 1 || state_.gGroupHit > kGroupsPerPage) {
    throw std::out_of_range("group settings opened for slot " + std::to_string(state_.gGroupHit));
  }
  Form& dialog = *form_;
  dialog.SetBorderStyle(BorderStyle::FixedDialog);
  dialog.SetShowInTaskbar(false);
  dialog.SetKeyPreview(true);
  dialog.SetClientSize(kClientWidthTwips, kClientHeightTwips);
  dialog.SetBackColour(kFaceGrey);
  Surface& face = dialog.Canvas();
  // The text box takes the window's font, so the font comes first.
  face.SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 9.75, false, false, 128});
  face.SetTextColour(kBlack);
  txtGroupName_ = &dialog.AddTextBox(71, 4, 253, 21);
  picture1_ = &dialog.AddPictureBox(78, 33, 16, 16);

  const int width = dialog.Width();
  // On the primary screen, wherever it lies on the desktop.
  const ScreenRect screen = platform_.screen.PrimaryGeometry();
  dialog.Move(screen.left * state_.gTwipsX + (platform_.screen.WidthTwips() - width) / 2,
              (screen.top + kTopPixels) * state_.gTwipsY, width, dialog.Height());
  dialog.SetCaption(QStringLiteral("グループ設定 (%1)").arg(GroupNumberEdited()));
  FillHitTable();
  DrawFace();
  dialog.Refresh();
  txtGroupName_->SetText(state_.gGroupNames[static_cast<size_t>(state_.gGroupHit)]);
  DrawPreview(false);
  txtGroupName_->SetFocus();
  return true;
}

void FrmGpSettei::FillHitTable() {
  for (int area = 1; area <= kGpSetteiAreas; ++area) {
    const Rect& r = kHitRects[area - 1];
    hits_.SetArea(area, r.left, r.top, r.right, r.bottom);
  }
}

void FrmGpSettei::DrawFace() {
  Surface& face = form_->Canvas();
  for (const LabelButton& b : kButtons) {
    DrawLabelButton(face, b.x, b.y, b.width, b.height, QString::fromUtf16(b.caption), b.colour);
  }
  face.Box(63, 33, 68, 39, kWhite);
  face.Line(68, 39, 68, 32, kShadow);
  face.Line(68, 39, 62, 39, kShadow);

  DrawEmbossedText(face, 7, 7, QStringLiteral("タイトル"), 8, kBlack);
}

// Only an icon of the file itself: unlike the bar's cells, the preview does
// not stand in the icon of the program that opens a document.
void FrmGpSettei::DrawPreview(bool clearFirst) {
  Surface& preview = picture1_->Canvas();
  if (clearFirst) preview.Clear(kFaceGrey);
  if (const auto icon = platform_.icons.SmallIcon(state_.gIconName, state_.gIconNo)) {
    preview.DrawIcon(0, 0, *icon);
  }
  picture1_->Refresh();
}

void FrmGpSettei::AreaReleased(int area, const MouseEvent& /*release*/) {
  GroupSettingsCommand(area);
}

void FrmGpSettei::GroupSettingsCommand(int area) {
  switch (area) {
    case 1:
      ChooseIconFile();
      break;
    case 2:
      StoreGroup();
      break;
    case 3:
      AskDelete();
      break;
    case 4:
      Unload();
      break;
    case 5:
      if (state_.gIconName.isEmpty() || state_.gIconNo <= 0) return;
      --state_.gIconNo;
      DrawPreview(true);
      break;
    case 6:
      if (state_.gIconName.isEmpty()) return;
      ++state_.gIconNo;
      DrawPreview(true);
      break;
    case 7:
      state_.gIconName = state_.gWinDir + kDefaultIconFile;
      state_.gIconNo = 0;
      DrawPreview(true);
      break;
    default:
      break;
  }
}

void FrmGpSettei::ChooseIconFile() {
  OpenFileRecord& ofn = state_.gOfn;
  ofn.title = kChooserTitle;
  ofn.initialDir = FolderPartOf(state_.gIconName);
  // The icon files of this desktop come last, after the ones of Windows.
  ofn.filter = QStringList{QStringLiteral("*.ico"),    QStringLiteral("*.ico"),
                           QStringLiteral("*.exe"),    QStringLiteral("*.exe"),
                           QStringLiteral("*.dll"),    QStringLiteral("*.dll"),
                           QStringLiteral("*.*"),      QStringLiteral("*.*"),
                           QStringLiteral("画像ﾌｧｲﾙ"), QStringLiteral("*.png;*.svg;*.xpm")};
  BrowseFile(platform_.dialogs, state_, form_.get());
  if (ofn.file.isEmpty()) return;
  state_.gIconName = state_.gPickedDir + u'/' + ofn.file;
  state_.gIconNo = 0;
  DrawPreview(true);
}

void FrmGpSettei::AskDelete() {
  if (platform_.dialogs.MsgBox(kDeleteQuestion, kMbYesNoQuestion, kMessageTitle) != kAnswerYes) {
    return;
  }
  txtGroupName_->SetText(QString());
  state_.gIconName.clear();
  state_.gIconNo = 0;
  StoreGroup();
}

void FrmGpSettei::StoreGroup() {
  const QString name = txtGroupName_->Text();
  state_.gGroupNames[static_cast<size_t>(state_.gGroupHit)] = name;
  const int x = BarIconLeft(state_.gGroupHit);
  Surface& cells = bar_.Canvas();
  cells.FilledBox(x, 2, x + 15, 17, kFaceGrey);

  const QString section = GroupSection(GroupNumberEdited());
  const QString& file = state_.gGpIni;
  IniResult stored;
  if (name.isEmpty()) {
    stored = DeleteIniSection(section, file);
  } else {
    stored = WriteIniEntries(section,
                             {{kGpName, name},
                              {kIconName, state_.gIconName},
                              {kIconNo, QString::number(state_.gIconNo)}},
                             file);
    DrawFileIcon(cells, platform_.icons, x, 2, state_.gIconName, state_.gIconNo);
    bar_.Refresh();
  }
  ReportIniFailure(platform_.dialogs, stored);
  Unload();
}

}  // namespace qx
