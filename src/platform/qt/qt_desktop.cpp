/*
 * Answers the program's questions about screen, pointer, timers, folders and dialogs with Qt, and
 * turns to the X11 helpers where Qt alone gives too little. Measures leave here in twips or in
 * Qt's logical pixels, so device pixels read from X11 are converted before they go out. The work
 * area is kept between calls only while change signals are connected: a change drops the kept
 * value at once and tells the callback later, from the event loop. Both kinds of dialog pass
 * through one preparation step, which must come after their window flags are set and before they
 * run.
 */
#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/gio/help_page.h"
#include "platform/linux/desktop_entry_name.h"
#include "platform/linux/instance_guard.h"
#include "platform/linux/program_paths.h"
#include "platform/qt/qt_form.h"
#include "platform/qt/qt_lists.h"
#include "platform/qt/x11_global_key.h"
#include "platform/qt/x11_pointer.h"
#include "platform/qt/x11_window_hints.h"
#include "platform/qt/x11_work_area.h"

namespace qx {
namespace {

QScreen* PrimaryScreen() { return QGuiApplication::primaryScreen(); }

// A twip is 1/1440 inch: 96 dpi gives 15 twips a pixel, 120 dpi gives 12. The result is never
// below 1, since the forms divide by it, and an unusable dpi counts as 96.
int TwipsPerPixel(qreal dpi) {
  if (dpi <= 0) return 15;
  return std::max(1, static_cast<int>(std::lround(1440.0 / dpi)));
}

class QtTimer : public Timer {
 public:
  QtTimer(int intervalMs, std::function<void()> tick) {
    timer_.setInterval(intervalMs);
    // The connection needs no receiver: the sender is this object's own member, so no tick can
    // come after the object is gone.
    QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
  }
  // Enabling a timer that already runs starts its interval over.
  void SetEnabled(bool on) override { on ? timer_.start() : timer_.stop(); }
  bool IsEnabled() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

QString ExecutableFolder() { return QCoreApplication::applicationDirPath(); }

// The rectangle of a device-pixel rectangle of the X root in Qt's screen
// coordinates, by its corners.
QRect LogicalRectFromDevice(const QRect& device) {
  const QPoint topLeft = LogicalFromDevice(device.topLeft());
  // QRect's two-point constructor counts both corners as inside, so the last pixel is converted
  // and not the one after it. With a conversion that changes nothing, left 0 and width 1920 give
  // the corner 1919 and again a width of 1920; without the subtraction it would be 1921.
  const QPoint end =
      LogicalFromDevice(device.topLeft() + QPoint(device.width(), device.height()) - QPoint(1, 1));
  return QRect(topLeft, end);
}

ScreenRect ScreenRectOf(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// The window a message box belongs to: the modal window open now, else the
// active one, else any shown window of the program but a tip.
QWidget* MessageOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Compared with the whole value because Qt::ToolTip shares bits with the other window types; a
    // test for any common bit would take every window for a tip.
    const bool tip = (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip;
    if (w->isVisible() && !tip && dynamic_cast<FormWidget*>(w) != nullptr) return w;
  }
  return nullptr;
}

// A dialog of the program stays out of the task lists and pagers, as the
// bar's own panels do, and the window manager keeps it with its owner.
// Only the native window is told who owns it: a widget parent would place
// the dialog over the bar, and would delete it with its owner.
void PrepareDialog(QWidget& dialog, QWidget* owner) {
  // Asking for the id makes the native window now, before the first showing; until then
  // windowHandle() is null and there is nothing to give an owner to. The owner's id is asked for
  // the same reason.
  dialog.winId();
  if (owner != nullptr && dialog.windowHandle() != nullptr) {
    owner->winId();
    dialog.windowHandle()->setTransientParent(owner->windowHandle());
  }
  ApplyWindowStates(dialog, WindowStates{.skipTaskbar = true, .above = false}, true);
}

void TellPointerFallback(const QString& why) {
  std::fprintf(stderr, "qxbar: the pointer position is asked of the display at every tick: %s\n",
               qPrintable(why));
}

}  // namespace

// Constructor and destructor are defined here, where the X11 classes are complete; the header only
// declares them, and unique_ptr cannot delete an incomplete type.
QtScreen::QtScreen() = default;
QtScreen::~QtScreen() = default;

int QtScreen::WidthTwips() {
  QScreen* screen = PrimaryScreen();
  // Without a screen the size is 1024 by 768 at 96 dpi, here 1024 * 15 = 15360 twips.
  return (screen ? screen->geometry().width() : 1024) * TwipsPerPixelX();
}

int QtScreen::HeightTwips() {
  QScreen* screen = PrimaryScreen();
  return (screen ? screen->geometry().height() : 768) * TwipsPerPixelY();
}

int QtScreen::TwipsPerPixelX() {
  QScreen* screen = PrimaryScreen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchX() : 96);
}

int QtScreen::TwipsPerPixelY() {
  QScreen* screen = PrimaryScreen();
  return TwipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96);
}

long long QtScreen::ColourCount() {
  QScreen* screen = PrimaryScreen();
  // The limits keep the shift within a positive long long; a depth of 24 gives 16777216 colours.
  const int depth = std::clamp(screen ? screen->depth() : 24, 1, 62);
  return 1LL << depth;
}

ScreenRect QtScreen::PrimaryGeometry() {
  QScreen* screen = PrimaryScreen();
  return screen ? ScreenRectOf(screen->geometry()) : ScreenRect{0, 0, 1024, 768};
}

ScreenRect QtScreen::WorkArea() {
  if (workArea_) return *workArea_;
  const ScreenRect area = AskWorkArea();
  // Kept only while the signals are connected, since nothing else would ever drop an outdated
  // value.
  if (screenSignals_) workArea_ = area;
  return area;
}

ScreenRect QtScreen::AskWorkArea() {
  QScreen* screen = PrimaryScreen();
  if (screen == nullptr) return PrimaryGeometry();
  if (!HasX11()) return ScreenRectOf(screen->availableGeometry());
  // Qt gives up the work area as soon as there are several screens, since
  // the window manager publishes one for the whole desktop: its part on the
  // primary screen is what the panels leave free there.
  const std::optional<QRect> desktop = X11WorkArea();
  if (!desktop) return PrimaryGeometry();
  // With two screens of 1920x1080 side by side, the primary one on the left, unscaled, and a 30
  // pixel panel on top, the desktop's area 0,30 3840x1050 is cut to 0,30 1920x1050. An empty
  // overlap falls back to the whole screen.
  const QRect free = LogicalRectFromDevice(*desktop).intersected(screen->geometry());
  return free.isEmpty() ? PrimaryGeometry() : ScreenRectOf(free);
}

void QtScreen::WatchWorkArea(std::function<void()> changed) {
  // A later call only replaces the callback; the connections are made once. An empty callback ends
  // the notices but leaves the watch running, so the kept work area stays right.
  workAreaChanged_ = std::move(changed);
  if (screenSignals_ || !workAreaChanged_ || qGuiApp == nullptr) return;
  changeNotice_ = std::make_unique<QTimer>();
  changeNotice_->setSingleShot(true);
  changeNotice_->setInterval(0);
  QObject::connect(changeNotice_.get(), &QTimer::timeout, [this] {
    if (workAreaChanged_) workAreaChanged_();
  });
  // Must exist before the first WatchScreen call, which uses it as receiver. Destroying it cuts
  // the connections whose lambdas hold this object.
  screenSignals_ = std::make_unique<QObject>();
  QObject* receiver = screenSignals_.get();
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, receiver,
                   [this] { TellChange(); });
  QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, receiver, [this] { TellChange(); });
  QObject::connect(qGuiApp, &QGuiApplication::screenAdded, receiver, [this](QScreen* screen) {
    WatchScreen(screen);
    TellChange();
  });
  // screenAdded tells only of screens that come later, so those already present are connected
  // here.
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  if (HasX11()) workAreaWatch_ = std::make_unique<X11WorkAreaWatch>([this] { TellChange(); });
}

void QtScreen::WatchScreen(QScreen* screen) {
  QObject* receiver = screenSignals_.get();
  QObject::connect(screen, &QScreen::geometryChanged, receiver, [this] { TellChange(); });
  QObject::connect(screen, &QScreen::availableGeometryChanged, receiver, [this] { TellChange(); });
}

void QtScreen::TellChange() {
  // Dropped before the notice is started, so a callback that asks for the work area gets a fresh
  // one. Starting a waiting timer again only restarts it, which merges a burst of signals.
  workArea_.reset();
  if (changeNotice_) changeNotice_->start();
}

ScreenPoint QtScreen::CursorPos() {
  // The X11 pointer is set up at the first call and tried only once. If that fails, or a later
  // reading does, every further call asks Qt, and the reason is printed a single time.
  if (!pointerTried_) {
    pointerTried_ = true;
    QString why;
    if (HasX11()) pointer_ = X11Pointer::Create(&why);
    if (HasX11() && !pointer_) TellPointerFallback(why);
  }
  QPoint at;
  QString why;
  if (pointer_ && pointer_->Position(&at, &why)) {
    at = LogicalFromDevice(at);
    // In a Wayland session the position counts as current only if the pointer object reports a
    // movement; in a plain X11 session it always does.
    current_ = !RunsUnderWayland() || pointer_->MovedBeforeLastLook();
  } else {
    if (pointer_) TellPointerFallback(why);
    pointer_.reset();
    at = QCursor::pos();
    current_ = true;
  }
  return {at.x(), at.y()};
}

bool QtScreen::CornerMayStayUnseen() { return RunsUnderWayland(); }

std::unique_ptr<Form> QtDesktop::CreateForm(FormEvents& events) {
  // The form keeps using both the events object and the screen after this call, so both must
  // outlive it.
  return std::make_unique<QtForm>(events, screen_);
}

std::unique_ptr<GlobalKey> QtDesktop::GrabGlobalKey(const QString& keys,
                                                    std::function<void()> pressed, QString* error) {
  return GrabX11Key(keys, std::move(pressed), error);
}

std::unique_ptr<Timer> QtDesktop::CreateTimer(int intervalMs, std::function<void()> tick) {
  return std::make_unique<QtTimer>(intervalMs, std::move(tick));
}

// Handlers run inside this call, timers and user input included, so a caller must expect its forms
// to have changed or been unloaded when it returns.
void QtDesktop::DoEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Only asks the running event loop to end; the caller's code goes on after it.
void QtDesktop::Quit() { QCoreApplication::exit(0); }

QString QtDesktop::ProgramFolder() { return ProfileFolderFor(ExecutableFolder()); }

QString QtDesktop::StateFolder() { return UserStateFolder(); }

QString QtDesktop::WindowsFolder() {
  return DataFolderFor(ExecutableFolder(), QStringLiteral("windows"));
}

QString QtDesktop::HelpFile() {
  return DataFolderFor(ExecutableFolder(), QStringLiteral("QxBar.html"));
}

bool QtDesktop::ShowHelp(const QString& helpFile, QString* error) {
  return OpenInBrowser(helpFile, error);
}

QString QtDesktop::DesktopEntryTitle(const QString& file) { return DesktopEntryName(file); }

std::unique_ptr<InstanceGuard> QtDesktop::ClaimSingleInstance(const QString& folder) {
  return ClaimFolderLock(folder);
}

int QtDialogs::MsgBox(const QString& text, int style, const QString& title) {
  QMessageBox box;
  box.setWindowTitle(title);
  box.setText(text);
  // The style holds the icon in bits 4 to 6 and the buttons in bits 0 to 2: 36 is 32 + 4, a
  // question with Yes and No. Any button value but 4 gives a single OK.
  const int icon = style & 0x70;
  if (icon == 16) box.setIcon(QMessageBox::Critical);
  if (icon == 32) box.setIcon(QMessageBox::Question);
  if (icon == 48) box.setIcon(QMessageBox::Warning);
  if (icon == 64) box.setIcon(QMessageBox::Information);
  const bool yesNo = (style & 0x7) == 4;
  box.setStandardButtons(yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // Comes after the flags, since changing them later could replace the native window and lose its
  // owner and states.
  PrepareDialog(box, MessageOwner());
  const int answer = box.exec();
  if (!yesNo) return kAnswerOk;
  // Closing the box without a choice counts as No.
  return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

void QtDialogs::Beep() { QApplication::beep(); }

namespace {

// Folders always show; files by the chosen pattern.
class ChooserFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetPattern(const QString& pattern) {
    pattern_ = FilePattern(pattern);
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    // Tested before the pattern, or the user could not walk into folders whose names do not match.
    if (info.isDir()) return true;
    constexpr QFile::Permissions kAnyExecute =
        QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    // One execute bit for anybody is enough: a file of mode 755 counts as a program, one of mode
    // 644 does not.
    const bool program = info.isFile() && (info.permissions() & kAnyExecute);
    return pattern_.Matches(info.fileName(), program);
  }

 private:
  FilePattern pattern_{QStringLiteral("*")};
};

}  // namespace

void ApplyChooserPatterns(QFileDialog& dialog, const QStringList& pairs) {
  QStringList shown;
  QStringList labels;
  QStringList patterns;
  // A last text without a pattern is left out: five entries give two pairs. The three lists stay
  // equally long, so an index found in one fits the others.
  for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
    shown << pairs[i];
    // Qt lists every name; the proxy below does the matching.
    labels << QStringLiteral("%1 (*)").arg(pairs[i]);
    patterns << pairs[i + 1];
  }
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(labels);
  auto* filter = new ChooserFilter(&dialog);
  dialog.setProxyModel(filter);
  // The first pattern is set by hand, as the signal below comes only with a choice. Without pairs
  // the filter keeps "*".
  if (!patterns.isEmpty()) filter->SetPattern(patterns.constFirst());
  // With the details hidden the signal carries the text shown; without, the
  // whole filter.
  QObject::connect(&dialog, &QFileDialog::filterSelected, filter,
                   [filter, shown, labels, patterns](const QString& chosen) {
                     qsizetype index = shown.indexOf(chosen);
                     if (index < 0) index = labels.indexOf(chosen);
                     if (index >= 0) filter->SetPattern(patterns[index]);
                   });
}

bool QtDialogs::GetOpenFileName(OpenFileRecord& record, Form* owner) {
  QWidget* parent = nullptr;
  if (owner != nullptr) {
    if (QtForm* form = AsQtForm(*owner)) parent = form->Widget();
  }
  QFileDialog dialog(parent, record.title, record.initialDir);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontResolveSymlinks);
  // Set before the patterns are applied, because the matching proxy model works only in Qt's own
  // dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  ApplyChooserPatterns(dialog, record.filter);
  dialog.setOption(QFileDialog::ReadOnly);
  // Centred on the screen: at its owner it would open under the bar at the
  // top edge, its title hidden.
  if (const QScreen* screen = PrimaryScreen()) {
    // Sized first, since the centring uses the dialog's width and height: 800x600 in an area of
    // 1920x1080 goes to 559,239.
    dialog.resize(dialog.sizeHint());
    const QRect area = screen->availableGeometry();
    dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  }
  PrepareDialog(dialog, parent);
  // On cancel the record keeps the file it had.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  record.file = dialog.selectedFiles().constFirst();
  return true;
}

}  // namespace qx
