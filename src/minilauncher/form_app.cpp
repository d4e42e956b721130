/*
 * Opens the column of one group, keeps its five rows in step with the profile and acts on the area
 * that was released. OnLoad fills the hit table before DrawHead, which takes the button outlines
 * from it, and sets gAppTop before LoadAppList, which numbers the apps from it. Scrolling moves
 * gAppTop by five, reloads the row arrays and redraws the icons from them. A released row either
 * starts its app, opens the settings dialog or gets a refusal.
 */
#include "minilauncher/form_app.h"

#include "drawing/bar_cells.h"
#include "drawing/bevels.h"
#include "drawing/file_icon.h"
#include "minilauncher/app_records.h"
#include "minilauncher/form_settei.h"
#include "minilauncher/launch_app.h"
#include "profile/ini_store.h"
#include "profile/schema.h"

namespace qx {

// The base window gets the address of gAppHit for its pressed area, so code that works on a row
// finds it in the shared state. State and bar are held by reference and must outlive the column.
FormApp::FormApp(Platform& platform, SharedState& state, Form& bar)
    : DrawnWindow(platform, Areas{.count = kMiniLauncherAreas, .pressed = &state.gAppHit}),
      state_(state),
      bar_(bar) {}

// Defined here, where FormSettei is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
FormApp::~FormApp() = default;

bool FormApp::OnLoad() {
  CloseTip();
  state_.gAppOpen = true;

  Form& column = *form_;
  SetUpPanel(QString());
  column.SetKeyPreview(true);
  column.SetDropTarget(true);
  // The column's buttons (x = 1 ... 18) line up under the cell's button,
  // which lies at x = 18k - 17 ... 18k of the bar.
  const int left = bar_.Left() + (BarCellLeft(state_.gGroupHit) - 1) * state_.gTwipsX;
  const int top = bar_.Top() + bar_.Height();
  column.Move(left, top, kMiniLauncherWidthTwips, kMiniLauncherHeightTwips);

  FillHitTable();
  state_.gAppTop = 1;
  LoadAppList();
  DrawAppIcons();
  DrawHead();
  column.Refresh();
  return true;
}

void FormApp::FillHitTable() {
  for (int row = 1; row <= kMiniLauncherRows; ++row) {
    hits_.SetArea(row, 1, 18 * row + 1, 18, 18 * row + 18);
  }
  // These numbers follow on from rows 1 to 5, which lets AreaReleased treat any area it does not
  // name as a row.
  hits_.SetArea(kAreaPreviousFive, 1, 10, 9, 18);
  hits_.SetArea(kAreaNextFive, 10, 10, 18, 18);
  hits_.SetArea(kAreaClose, 1, 1, 18, 9);
}

// The frame, the two triangles and the cross, then every area raised.
void FormApp::DrawHead() {
  Surface& face = form_->Canvas();
  // The frame runs one pixel outside the areas, which together span x = 1 to 18 and y = 1 to 108.
  face.Box(0, 0, 19, 109, kBlack);
  face.Line(6, 12, 6, 17, kBlack);
  face.Line(5, 13, 5, 16, kBlack);
  face.Line(4, 14, 4, 15, kBlack);
  face.Line(13, 12, 13, 17, kBlack);
  face.Line(14, 13, 14, 16, kBlack);
  face.Line(15, 14, 15, 15, kBlack);
  face.Line(5, 3, 15, 8, kBlack);
  face.Line(14, 3, 4, 8, kBlack);

  face.Line(5, 12, 3, 14, kWhite);
  face.Line(5, 16, 3, 14, kWhite);
  face.Line(14, 12, 16, 14, kWhite);
  face.Line(14, 16, 16, 14, kWhite);
  face.Line(7, 3, 15, 7, kWhite);
  face.Line(12, 3, 4, 7, kWhite);

  for (int area = 1; area <= kMiniLauncherAreas; ++area) {
    const auto i = static_cast<size_t>(area);
    DrawRaised(face, hits_.HitLeft[i], hits_.HitTop[i], hits_.HitRight[i], hits_.HitBottom[i]);
  }
}

void FormApp::LoadAppList() {
  const QString section = OpenGroupSection(state_);
  for (int row = 1; row <= kMiniLauncherRows; ++row) {
    const int k = state_.gAppTop + row - 1;
    const auto r = static_cast<size_t>(row);
    state_.gAppNames[r] = ReadIni(section, AppKey(kAppName, k), state_.gGpIni);
    state_.gExeNames[r] = ReadIni(section, AppKey(kExeName, k), state_.gGpIni);
    state_.gWorkDirs[r] = ReadIni(section, AppKey(kWorkDir, k), state_.gGpIni);
  }
}

void FormApp::DrawAppIcons() {
  Surface& face = form_->Canvas();
  for (int row = 1; row <= kMiniLauncherRows; ++row) {
    const int top = IconBoxTop(row);
    // A row without an executable draws nothing, so without this fill it would keep the icon of
    // the five shown before.
    face.FilledBox(2, top, 17, top + 15, kFaceGrey);
    const QString& executable = state_.gExeNames[static_cast<size_t>(row)];
    if (!executable.isEmpty()) DrawFileIcon(face, platform_.icons, 2, top, executable, 0);
  }
  form_->Refresh();
}

void FormApp::ScrollAppsUp() {
  // From 1 in steps of five gAppTop takes the values 1, 6, 11 and so on, so testing for 1 is
  // enough to keep it from going negative.
  if (state_.gAppTop == 1) return;
  state_.gAppTop -= 5;
  LoadAppList();
  DrawAppIcons();
}

void FormApp::ScrollAppsDown() {
  // The count is 16-bit: the last five it can name is as far as it goes.
  if (state_.gAppTop > kLastAppTop - 5) return;
  // From 32761 this step still reaches 32766; from there the test above returns.
  state_.gAppTop += 5;
  LoadAppList();
  DrawAppIcons();
}

void FormApp::OnUnload() { state_.gAppOpen = false; }

void FormApp::AreaReleased(int area, const MouseEvent& release) {
  switch (area) {
    case kAreaPreviousFive:
      ScrollAppsUp();
      break;
    case kAreaNextFive:
      ScrollAppsDown();
      break;
    case kAreaClose:
      Unload();
      break;
    default:
      RowReleased(area, release.button, release.shift);
      break;
  }
}

// The title decides, not the executable: a left click on a row without a title goes the same way
// as another button, to the settings dialog or, in the tools group, to the refusal.
void FormApp::RowReleased(int row, int button, int shift) {
  const bool titled = !state_.gAppNames[static_cast<size_t>(row)].isEmpty();
  if (button == kLeftButton && titled) {
    // A failure's message box does not sit under the tip.
    LaunchApp(platform_, state_, row, [this] { CloseTip(); });
    // Shift alone keeps the column open for the next start.
    if (shift != kShiftMask) {
      CloseTip();
      Unload();
    }
  } else if (state_.gTool != kToolKey) {
    OpenAppSettings(row);
  } else {
    ShowToolsRefusal();
  }
}

void FormApp::ShowToolsRefusal() {
  Tell(QStringLiteral("95標準ﾂｰﾙは") + QLatin1Char('\n') + QStringLiteral("設定できません"), kMbOk);
}

void FormApp::OpenAppSettings(int row) {
  settei_ = std::make_unique<FormSettei>(platform_, state_, *form_);
  // Handed over before the dialog opens, since it closes the tip itself just before it goes modal.
  settei_->closeTip = closeTip;
  settei_->OpenAppSettings(row);
  // The dialog has unloaded itself by now; its window is dropped here.
  settei_.reset();
}

void FormApp::CloseTip() {
  // Calling an empty std::function throws, hence the test.
  if (closeTip) closeTip();
}

int FormApp::Tell(const QString& text, int style) {
  CloseTip();
  return platform_.dialogs.MsgBox(text, style, kMessageTitle);
}

}  // namespace qx
