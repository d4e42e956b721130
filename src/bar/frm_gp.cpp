#include "bar/frm_gp.h"

#include "bar/bar_face.h"
#include "drawing/bevels.h"
#include "profile/report.h"
#include "profile/schema.h"

namespace qx {
namespace {

constexpr int kMaxMapWaitMs = 250;

}  // namespace

FrmGp::FrmGp(Platform& platform, SharedState& state)
    : DrawnWindow(platform, Areas{.count = kBarAreas,
                                  .pressed = &state.gGroupHit,
                                  // Escape on the bar closes the open column instead.
                                  .closesOnEscape = false}),
      state_(state),
      tip_(platform) {}

FrmGp::~FrmGp() { platform_.screen.WatchWorkArea({}); }

// Centred on the top edge of the primary screen's work area, in twips: under
// a top panel rather than pushed there by the window manager, and on the
// primary screen wherever it lies on the desktop.
FrmGp::Place FrmGp::BarPlace() {
  const ScreenRect area = platform_.screen.WorkArea();
  const int twipsX = state_.gTwipsX;
  const int width = kBarWidth * twipsX;
  return {area.left * twipsX + (area.width * twipsX - width) / 2, area.top * state_.gTwipsY};
}

void FrmGp::PlaceBar() {
  const Place place = BarPlace();
  form_->Move(place.left, place.top, kBarWidth * state_.gTwipsX, kBarHeight * state_.gTwipsY);
}

// A window manager may hold a move that a program asks for inside limits of
// its own (xfwm4 keeps a frameless window a title's height below where a
// panel was), but maps a window where it asks to be: a shown bar leaves the
// screen for the move.
void FrmGp::FollowWorkArea() {
  const Place place = BarPlace();
  if (place.left == form_->Left() && place.top == form_->Top()) return;
  const bool shown = form_->IsVisible();
  if (shown) form_->Hide();
  PlaceBar();
  if (shown) form_->Show();
}

bool FrmGp::OnLoad() {
  Desktop& desktop = platform_.desktop;
  Screen& screen = platform_.screen;
  const QString folder = desktop.ProgramFolder();
  instance_ = desktop.ClaimSingleInstance(folder);
  if (!instance_) return false;

  state_.gGpIni = folder + QStringLiteral("/Gp.INI");
  state_.gPgIni = folder + QStringLiteral("/Pg.INI");
  mColorCount = screen.ColourCount();
  state_.gTwipsX = screen.TwipsPerPixelX();
  state_.gTwipsY = screen.TwipsPerPixelY();

  Form& bar = *form_;
  SetUpPanel(QStringLiteral("QxBar"));
  PlaceBar();
  screen.WatchWorkArea([this] { FollowWorkArea(); });
  Surface& face = bar.Canvas();
  face.SetFont(FontSpec{QStringLiteral("Arial"), 8.25});

  face.PaintPicture(559, 1, BarImageStrip());
  DrawBarFace(face);

  bar.Show();
  // The bare bar is painted before the groups are read, also when the
  // window manager takes a moment to map it.
  bar.WaitUntilOnScreen(kMaxMapWaitMs);
  desktop.DoEvents();
  // The first read parses the whole profile; the bare bar shows no setting.
  ReadBarSettings();

  FillHitTable();
  state_.gPage = 1;
  // Reading a desktop's installed applications takes longer than the rest
  // of the page: the icons that need them follow once the bar is idle.
  platform_.icons.PutOffInstalledApps(true);
  LoadGroupPage();
  platform_.icons.PutOffInstalledApps(false);
  ApplyZOrder();
  bar.Refresh();

  state_.gHelpFile = desktop.HelpFile();
  state_.gWinDir = desktop.WindowsFolder().trimmed();
  Tm = desktop.CreateTimer(500, [this] { Tick(); });
  Tm->SetEnabled(true);
  if (!iconsLeftOpen_.empty()) {
    pageFinisher_ = desktop.CreateTimer(0, [this] { DrawIconsLeftOpen(); });
    pageFinisher_->SetEnabled(true);
  }
  return true;
}

void FrmGp::FillHitTable() {
  for (int i = 1; i <= 33; ++i) hits_.SetArea(i, 18 * i - 17, 1, 18 * i, 18);
  hits_.SetArea(34, 595, 1, 612, 9);
  hits_.SetArea(35, 595, 10, 612, 18);
  hits_.SetArea(36, 613, 1, 630, 9);
  hits_.SetArea(37, 613, 10, 630, 18);
}

void FrmGp::ReadBarSettings() {
  const QString upDown = ReadIni(kSettei, kUpDown, state_.gGpIni);
  state_.gUpDown = upDown.isEmpty() ? QStringLiteral("B") : upDown.left(1);
  const bool hiding = ReadIni(kSettei, kHyoji, state_.gGpIni) == QStringLiteral("N");
  state_.gHyoji = hiding ? QStringLiteral("N") : QStringLiteral("F");
  mIndicatorColor = hiding ? kIndicatorEdgeHiding : kIndicatorNoHiding;
  settingsRead_ = true;
}

IniResult FrmGp::SaveBarSettings() {
  // Closed before it read them, the bar leaves the stored settings as they are.
  if (!settingsRead_) return IniResult{};
  const IniResult upDown = WriteIni(kSettei, kUpDown, state_.gUpDown, state_.gGpIni);
  const IniResult hyoji = WriteIni(kSettei, kHyoji, state_.gHyoji, state_.gGpIni);
  return upDown.ok ? hyoji : upDown;
}

void FrmGp::ReportFailure(const IniResult& result) { ReportIniFailure(platform_.dialogs, result); }

void FrmGp::ApplyZOrder() {
  Colour topLeft;
  Colour bottomRight;
  bool topmost;
  if (state_.gUpDown == QStringLiteral("T")) {
    topLeft = kWhite;
    bottomRight = kShadow;
    topmost = true;
  } else if (state_.gUpDown == QStringLiteral("B")) {
    topLeft = kShadow;
    bottomRight = kWhite;
    topmost = false;
  } else {
    return;
  }
  form_->SetTopmost(topmost);
  Surface& face = form_->Canvas();
  DrawBevel(face, 617, 12, 626, 16, topLeft, bottomRight);
  face.FilledBox(618, 13, 625, 15, mIndicatorColor);
}

bool FrmGp::QueryUnload() {
  ReportFailure(SaveBarSettings());
  return true;
}

void FrmGp::OnUnload() { platform_.desktop.Quit(); }

void FrmGp::Tick() {
  const bool visible = form_->IsVisible();
  // Asking the display for the pointer is a round trip that wakes every
  // thread of the program: the tick asks only when it acts on the answer.
  const bool hiding = state_.gHyoji == QStringLiteral("N");
  if (!hiding && state_.gTipArea == 0 && !tip_.IsOpen()) return;
  state_.gCursor = platform_.screen.CursorPos();
  // A position the display froze is not the pointer touching the edge: at
  // start-up it would hide the bar from where the pointer once was, with no
  // way back through a corner that is never seen.
  if (hiding && platform_.screen.CursorPosIsCurrent()) {
    if (InCorner(state_.gCursor)) {
      cornerSeen_ = true;
      ComeBack();
    } else if (visible && state_.gCursor.x == 0 && state_.gCursor.y > 16) {
      if (HasAWayBack()) form_->Hide();
    }
  }
  // While the mini launcher is open the tip is its app list.
  if (!state_.gAppOpen && PointerLeftBar(state_.gCursor)) {
    state_.gTipArea = 0;
    CloseTip();
  }
}

// Where the corner may stay out of the pointer's reach (a Wayland session,
// whose own top bar can hold it), the bar hides only once the corner was
// seen: else it could never come back.
bool FrmGp::HasAWayBack() { return cornerSeen_ || !platform_.screen.CornerMayStayUnseen(); }

// The top left corner of the work area, counted within one pixel: a window
// manager that keeps the pointer out of the corner itself (KWin's (1, 1)),
// or a top panel that is no X window (GNOME's, seen through XWayland at its
// lower edge), still lets the user get there.
bool FrmGp::InCorner(ScreenPoint pointer) {
  return pointer.x <= 1 && pointer.y <= platform_.screen.WorkArea().top + 1;
}

// Left or right of the bar, above it or more than its height below its top,
// the bar's place being where the window system keeps it.
bool FrmGp::PointerLeftBar(ScreenPoint pointer) {
  const double twipsX = state_.gTwipsX;
  const double twipsY = state_.gTwipsY;
  const double left = form_->Left() / twipsX;
  const double right = (form_->Left() + form_->Width()) / twipsX;
  const double top = form_->Top() / twipsY;
  const double bottom = (form_->Top() + form_->Height()) / twipsY;
  return pointer.x < left || pointer.y > bottom || pointer.x > right || pointer.y < top;
}

}  // namespace qx
