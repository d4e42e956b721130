#include "filer/frm_filer.h"

#include "platform/cp932.h"

namespace qx {
namespace {

struct HelpText {
  const char* text;
  int x, y;  // the white pass; the coloured one lies one pixel lower right
  Colour colour;
};

// In the order of drawing: every white pass in this order, then the
// coloured passes colour by colour.
constexpr HelpText kHelpTexts[] = {
    {"ﾐﾆﾗﾝﾁｬにﾄﾞﾗｯｸﾞﾄﾞﾛｯﾌﾟ", 275, 246, kDarkBlue},
    {"ｱﾌﾟﾘ設定", 428, 246, kPurple},
    {"ﾀﾞﾌﾞﾙｸﾘｯｸ", 314, 264, kDarkBlue},
    {"直接起動", 394, 264, kPurple},
    {"→", 414, 246, kBlack},
    {"→", 380, 264, kBlack},
};

// The drive whose root holds the folder: the longest root that leads to it.
QString DriveOf(const QStringList& drives, const QString& folder) {
  QString best = QStringLiteral("/");
  for (const QString& root : drives) {
    const bool holds = folder == root || folder.startsWith(root + QLatin1Char('/'));
    if (holds && root.size() > best.size()) best = root;
  }
  return best;
}

// A path as one argument of a command line, whatever it holds.
QString Quoted(const QString& path) {
  QString quoted = path;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The window's icon: a folder with a page coming out of it.
PixelImage FilerIcon() {
  constexpr int kSize = 32;
  PixelImage icon{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize, 0)};
  auto fill = [&icon](int x1, int y1, int x2, int y2, std::uint32_t argb) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) icon.argb[static_cast<size_t>(y * kSize + x)] = argb;
    }
  };
  fill(2, 8, 13, 11, 0xFF806000);   // the tab
  fill(2, 11, 29, 29, 0xFF806000);  // the folder's edge
  fill(3, 12, 28, 28, 0xFFF0C040);  // the folder
  fill(12, 2, 25, 17, 0xFF000000);  // the page's edge
  fill(13, 3, 24, 16, 0xFFFFFFFF);  // the page
  fill(15, 6, 22, 6, 0xFF000080);   // its lines
  fill(15, 9, 22, 9, 0xFF000080);
  fill(15, 12, 20, 12, 0xFF000080);
  return icon;
}

}  // namespace

FrmFiler::FrmFiler(Platform& platform, SharedState& state)
    : DrawnWindow(platform, Areas{.count = 0, .closesOnEscape = false}), state_(state) {}

FrmFiler::~FrmFiler() { OnUnload(); }

void FrmFiler::Open() {
  if (IsLoaded()) {
    form_->BringForward();
    return;
  }
  Show();
}

bool FrmFiler::OnLoad() {
  Form& window = *form_;
  window.SetBorderStyle(BorderStyle::FixedFramed);
  window.SetCaption(QStringLiteral("登録・起動用ファイラー"));
  // A window that can be minimised needs its place in the task bar.
  window.SetShowInTaskbar(true);
  window.SetBackColour(kFaceGrey);
  window.SetIcon(FilerIcon());
  // On the primary screen, wherever it lies on the desktop.
  const ScreenRect screen = platform_.screen.PrimaryGeometry();
  const int left =
      screen.left * state_.gTwipsX + (platform_.screen.WidthTwips() - kFilerWidthTwips) / 2;
  window.Move(left, screen.top * state_.gTwipsY + kFilerTopTwips,
              kFilerClientWidth * state_.gTwipsX, kFilerClientHeight * state_.gTwipsY);
  Surface& face = window.Canvas();
  face.SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 9.75, false, false, 128});
  face.SetTextColour(kWhite);
  AddLists();
  window.Show();

  Combo1->AddItem(QStringLiteral("*.EXE"));
  Combo1->AddItem(QStringLiteral("*.*"));
  Combo1->SetListIndex(0);
  File1->SetPattern(Combo1->Text());
  File1->SetPath(Dir1->Path());
  DrawHelpTexts();
  window.Refresh();
  return true;
}

void FrmFiler::AddLists() {
  Form& window = *form_;
  Drive1 = &window.AddDriveList(1, 2, 250, 21);
  Dir1 = &window.AddDirList(kFilerDirList, 1, 25, 250, 257);
  Combo1 = &window.AddComboBox(253, 2, 250, 21);
  File1 = &window.AddFileList(kFilerFileList, 253, 25, 250, 212);
  // The lists start at the program's current folder.
  if (Dir1->Path().isEmpty()) StartAtHome();
  Drive1->SetDrive(DriveOf(Drive1->Drives(), Dir1->Path()));

  Drive1->onChange = [this] { DriveChanged(); };
  Dir1->onChange = [this] { File1->SetPath(Dir1->Path()); };
  Dir1->onOpenFailed = [this](const QString& error) { ShowError(error); };
  Combo1->onChange = [this] { File1->SetPattern(Combo1->Text()); };
  File1->onDoubleClick = [this] { StartFile(); };
  Dir1->onPress = [this](int) { state_.gDragFromDir = 1; };
  File1->onPress = [this](int) { state_.gDragFromDir = 0; };
  state_.gFilerDir1 = Dir1;
  state_.gFilerFile1 = File1;
}

// The program's current folder can be one that is gone or may not be read;
// an empty list would not say why.
void FrmFiler::StartAtHome() {
  ShowError(QStringLiteral("今のﾌｫﾙﾀﾞを開けないため") + QLatin1Char('\n') +
            QStringLiteral("ﾎｰﾑﾌｫﾙﾀﾞを表示します"));
  QString error;
  if (!Dir1->SetPath(qEnvironmentVariable("HOME"), &error)) ShowError(error);
}

void FrmFiler::DrawHelpTexts() {
  Surface& face = form_->Canvas();
  for (const HelpText& help : kHelpTexts) {
    const QString text = QString::fromUtf8(help.text);
    face.TextOut(help.x, help.y, text, Cp932ByteCount(text));
  }
  for (const Colour colour : {kDarkBlue, kPurple, kBlack}) {
    face.SetTextColour(colour);
    for (const HelpText& help : kHelpTexts) {
      if (help.colour != colour) continue;
      const QString text = QString::fromUtf8(help.text);
      face.TextOut(help.x + 1, help.y + 1, text, Cp932ByteCount(text));
    }
  }
}

// A drive that cannot be opened leaves the folder and file lists where they were.
void FrmFiler::DriveChanged() {
  QString error;
  if (!Dir1->SetPath(Drive1->Drive(), &error)) ShowError(error);
}

void FrmFiler::StartFile() {
  QString folder = File1->Path();
  if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  const QString name = File1->FileName();
  if (name.isEmpty()) return;
  const QString file = folder + QLatin1Char('/') + name;
  const StartPlan plan = platform_.shell.PlanStart(file, folder);
  if (!plan.obstacle.isEmpty()) {
    ShowError(plan.obstacle);
    return;
  }
  if (platform_.shell.Open(file, folder) != kShellFileNotFound) return;
  QString error;
  if (!platform_.shell.StartCommandLine(Quoted(file), &error)) ShowError(error);
}

void FrmFiler::ShowError(const QString& error) {
  platform_.dialogs.MsgBox(error, kMbStop, kFilerTitle);
}

void FrmFiler::OnUnload() {
  if (state_.gFilerFile1 == File1) state_.gFilerFile1 = nullptr;
  if (state_.gFilerDir1 == Dir1) state_.gFilerDir1 = nullptr;
}

}  // namespace qx
