#include "minilauncher/form_settei.h"

#include "drawing/bevels.h"
#include "minilauncher/app_records.h"
#include "minilauncher/file_chooser.h"
#include "platform/cp932.h"

namespace qx {
namespace {

struct SetteiButton {
  int left, top, width, height;
  const char* caption;
  Colour colour;
};

// In the order of their areas; each hit rectangle is one pixel inside the outline.
constexpr SetteiButton kButtons[kSetteiAreas] = {
    {2, 30, 65, 21, "実行ﾌｧｲﾙ", kBlack}, {2, 56, 65, 21, "作業ﾌｫﾙﾀﾞ", kBlack},
    {328, 4, 45, 21, "設定", kDarkBlue}, {328, 30, 45, 21, "削除", kDarkRed},
    {328, 56, 45, 21, "ｷｬﾝｾﾙ", kOlive},
};

// The chosen file's name without an extension of a dot and three letters
// ("EDIT.EXE" gives "EDIT"); programs here mostly have none ("gimp",
// "pcmanfm-qt" stay whole), and a name that would be left empty stays whole,
// so that the row still gets a title.
QString TitleOf(const QString& fileName) {
  const qsizetype size = fileName.size();
  if (size <= 4 || fileName.at(size - 4) != QLatin1Char('.')) return fileName;
  return fileName.left(size - 4);
}

}  // namespace

FormSettei::FormSettei(Platform& platform, SharedState& state, Form& miniLauncher)
    : DrawnWindow(platform, Areas{.count = kSetteiAreas}),
      state_(state),
      miniLauncher_(miniLauncher) {}

FormSettei::~FormSettei() = default;

bool FormSettei::OnLoad() {
  Form& dialog = *form_;
  dialog.SetBorderStyle(BorderStyle::FixedDialog);
  dialog.SetCaption(QStringLiteral("アプリ設定"));
  dialog.SetShowInTaskbar(false);
  dialog.SetKeyPreview(true);
  dialog.SetBackColour(kFaceGrey);
  dialog.SetClientSize(kSetteiClientWidthTwips, kSetteiClientHeightTwips);
  Surface& face = dialog.Canvas();
  // The text boxes take the font the surface has when they are made.
  face.SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 9.75, false, false, 128});
  face.SetTextColour(kBlack);
  txtApp_ = &dialog.AddTextBox(71, 4, 253, 21);
  txtJikou_ = &dialog.AddTextBox(71, 30, 253, 21);
  txtWork_ = &dialog.AddTextBox(71, 56, 253, 21);

  // Centred across the screen, just under the mini launcher so as not to cover it.
  const int left = platform_.screen.PrimaryGeometry().left * state_.gTwipsX +
                   (platform_.screen.WidthTwips() - dialog.Width()) / 2;
  const int top = miniLauncher_.Top() + miniLauncher_.Height();
  dialog.Move(left, top, dialog.Width(), dialog.Height());

  for (int area = 1; area <= kSetteiAreas; ++area) {
    const SetteiButton& b = kButtons[area - 1];
    hits_.SetArea(area, b.left + 1, b.top + 1, b.left + b.width - 1, b.top + b.height - 1);
  }
  for (const SetteiButton& b : kButtons) {
    DrawLabelButton(face, b.left, b.top, b.width, b.height, QString::fromUtf8(b.caption), b.colour);
  }
  const QString label = QStringLiteral("タイトル");
  DrawEmbossedText(face, 8, 8, label, Cp932ByteCount(label), kBlack);
  dialog.Refresh();
  return true;
}

void FormSettei::OpenAppSettings(int row) {
  Load();
  const auto r = static_cast<size_t>(row);
  txtApp_->SetText(state_.gAppNames[r]);
  txtJikou_->SetText(state_.gExeNames[r]);
  txtWork_->SetText(state_.gWorkDirs[r]);
  if (closeTip) closeTip();
  ShowModal();
}

void FormSettei::AppSettingsCommand(int button) {
  switch (button) {
    case kSetteiChooseExecutable:
      ChooseExecutable();
      break;
    case kSetteiChooseFolder:
      ChooseWorkFolder();
      break;
    case kSetteiStore:
      Store(txtApp_->Text(), txtJikou_->Text(), txtWork_->Text());
      break;
    case kSetteiDelete:
      txtApp_->SetText(QString());
      txtJikou_->SetText(QString());
      txtWork_->SetText(QString());
      Store(QString(), QString(), QString());
      break;
    case kSetteiCancel:
      Unload();
      break;
    default:
      break;
  }
}

void FormSettei::ChooseExecutable() {
  OpenFileRecord& ofn = state_.gOfn;
  ofn.title = QStringLiteral("実行ﾌｧｲﾙ");
  ofn.initialDir = FolderPartOf(txtJikou_->Text());
  // Programs here mostly have no extension, and "*.*" wants a dot: "*" shows them.
  ofn.filter = {QStringLiteral("*.exe"), QStringLiteral("*.exe"), QStringLiteral("*.*"),
                QStringLiteral("*.*"),   QStringLiteral("*"),     QStringLiteral("*")};
  BrowseFile(platform_.dialogs, state_, form_.get());
  if (ofn.file.isEmpty()) return;
  // A desktop entry goes by the name it shows in menus.
  const QString entryTitle =
      platform_.desktop.DesktopEntryTitle(state_.gPickedDir + QLatin1Char('/') + ofn.file);
  txtApp_->SetText(entryTitle.isEmpty() ? TitleOf(ofn.file) : entryTitle);
  txtJikou_->SetText(state_.gPickedDir + QLatin1Char('/') + ofn.file);
  txtWork_->SetText(state_.gPickedDir);
}

void FormSettei::ChooseWorkFolder() {
  OpenFileRecord& ofn = state_.gOfn;
  ofn.title = QStringLiteral("作業ﾌｫﾙﾀﾞ");
  // The parent of the folder now set: the user picks any file inside the new one.
  ofn.initialDir = FolderPartOf(txtWork_->Text());
  ofn.filter = {QStringLiteral("*.*"), QStringLiteral("*.*"), QStringLiteral("*"),
                QStringLiteral("*")};
  BrowseFile(platform_.dialogs, state_, form_.get());
  if (ofn.file.isEmpty()) return;
  txtWork_->SetText(state_.gPickedDir);
}

void FormSettei::Store(const QString& title, const QString& executable, const QString& folder) {
  StoreAppEntry(platform_, state_, miniLauncher_.Canvas(), title, executable, folder);
  Unload();
}

void FormSettei::AreaReleased(int area, const MouseEvent& /*release*/) { AppSettingsCommand(area); }

}  // namespace qx
