#include "platform/qt/qt_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QValidator>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_app.h"
#include "platform/qt/x11_window_hints.h"

namespace qx {
namespace {

int MouseButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    case Qt::MiddleButton:
      return kMiddleButton;
    default:
      return 0;
  }
}

int HeldButtonsOf(Qt::MouseButtons buttons) {
  int held = 0;
  if (buttons & Qt::LeftButton) held |= kLeftButton;
  if (buttons & Qt::RightButton) held |= kRightButton;
  if (buttons & Qt::MiddleButton) held |= kMiddleButton;
  return held;
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= kAltMask;
  return shift;
}

MouseEvent MouseEventOf(const QMouseEvent* event, int button) {
  const QPointF at = event->position();
  return {button, ShiftStateOf(event->modifiers()), static_cast<int>(std::floor(at.x())),
          static_cast<int>(std::floor(at.y()))};
}

// The key codes the windows' handlers know, from Qt's keys.
int KeyCodeOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kKeyF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape:
      return kKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyReturn;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}

QColor QColorOf(Colour colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

void PaintSurface(QWidget& widget, const QtSurface& surface) {
  QPainter painter(&widget);
  painter.drawImage(QPoint(0, 0), surface.Image());
}

// A picture box: a child widget that paints its own surface.
class PictureWidget : public QWidget {
 public:
  PictureWidget(QWidget* parent, QtSurface* surface) : QWidget(parent), surface_(surface) {}

 protected:
  void paintEvent(QPaintEvent*) override { PaintSurface(*this, *surface_); }

 private:
  QtSurface* surface_;
};

// At most a number of digits. A change that would leave anything else, a
// paste of a sign or of more digits than fit included, is refused whole with
// a beep; the field never keeps part of it.
class DigitsValidator : public QValidator {
 public:
  DigitsValidator(int maxDigits, QObject* parent) : QValidator(parent), maxDigits_(maxDigits) {}

  State validate(QString& input, int& /*position*/) const override {
    const bool digits =
        std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits && input.size() <= maxDigits_) return Acceptable;
    QApplication::beep();
    return Invalid;
  }

 private:
  int maxDigits_;
};

// F1 is the help key of every window of the program, wherever the keyboard
// is inside it: a text box, a list, or a message box or file chooser that a
// window opened. The key goes to the window's own key handler alone.
class HelpKeyFilter : public QObject {
 public:
  // Once per application object; it goes with the object.
  static void InstallOnce() {
    static QPointer<HelpKeyFilter> filter;
    if (filter || QCoreApplication::instance() == nullptr) return;
    filter = new HelpKeyFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1) return false;
    FormWidget* window = OwningForm(static_cast<QWidget*>(watched));
    return window != nullptr && window->DeliverHelpKey(*key);
  }

 private:
  using QObject::QObject;

  // The window a widget lies in, or the one that owns the dialog it lies in
  // (a message box knows its owner only as the transient parent).
  static FormWidget* OwningForm(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
      if (auto* form = dynamic_cast<FormWidget*>(w)) return form;
    }
    const QWindow* native = widget->window()->windowHandle();
    const QWindow* owner = native ? native->transientParent() : nullptr;
    if (owner == nullptr) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->windowHandle() == owner) return dynamic_cast<FormWidget*>(top);
    }
    return nullptr;
  }
};

}  // namespace

FormWidget::FormWidget(QtForm* form, FormEvents* events)
    : QWidget(nullptr), form_(form), events_(events) {
  HelpKeyFilter::InstallOnce();
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void FormWidget::Detach() {
  form_ = nullptr;
  events_ = nullptr;
}

void FormWidget::paintEvent(QPaintEvent*) {
  if (form_) PaintSurface(*this, form_->QtCanvas());
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  if (!events_ || !form_) return;
  // The drawn buttons never take the focus, so the input method would keep
  // the text it is still converting: the action must read what the user sees.
  form_->CommitPendingInput();
  if (events_) events_->MouseDown(MouseEventOf(event, MouseButtonOf(event->button())));
}

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
  if (events_) events_->MouseMove(MouseEventOf(event, HeldButtonsOf(event->buttons())));
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (events_) events_->MouseUp(MouseEventOf(event, MouseButtonOf(event->button())));
}

bool FormWidget::DeliverKey(QKeyEvent* event) {
  if (!events_ || !form_) return false;
  const QPointer<FormWidget> alive(this);
  const int code = KeyCodeOf(event->key());
  if (code != 0) events_->KeyDown(code, ShiftStateOf(event->modifiers()));
  if (!alive || !events_ || !form_ || !form_->IsLoaded()) return true;
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).unicode() >= 32) events_->KeyPress(text.at(0).unicode());
  return !alive || !form_ || !form_->IsLoaded();
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  // A key that a text box left unused comes up to its window: the window's
  // handler sees the keys of its text boxes only through key preview.
  const QWidget* focus = focusWidget();
  if (focus != nullptr && focus != this && focus->isVisible()) return;
  DeliverKey(event);
}

bool FormWidget::DeliverHelpKey(const QKeyEvent& key) {
  if (Gone()) return false;
  events_->KeyDown(kKeyF1, ShiftStateOf(key.modifiers()));
  return true;
}

bool FormWidget::Gone() const { return !events_ || !form_ || !form_->IsLoaded(); }

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || watched == this || Gone()) {
    return QWidget::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  const QPointer<FormWidget> alive(this);
  // With key preview the window sees a key before the text box that has the focus.
  const int code = KeyCodeOf(key->key());
  if (keyPreview_ && code != 0) {
    events_->KeyDown(code, ShiftStateOf(key->modifiers()));
    if (!alive || Gone()) return true;
  }
  if (DeliverTextBoxKey(watched, *key)) return true;
  return QWidget::eventFilter(watched, event);
}

bool FormWidget::DeliverTextBoxKey(QObject* edit, const QKeyEvent& key) {
  const QPointer<FormWidget> alive(this);
  const auto handlers = [&]() -> TextBoxEvents* {
    if (!alive || Gone()) return nullptr;
    const QtTextBox* box = form_->TextBoxOf(edit);
    return box ? box->Events() : nullptr;
  };
  TextBoxEvents* events = handlers();
  if (!events) return false;
  const int code = KeyCodeOf(key.key());
  if (code != 0) {
    events->KeyDown(code, ShiftStateOf(key.modifiers()));
    events = handlers();
    if (!events) return !alive || Gone();
  }
  const QString text = key.text();
  if (text.isEmpty()) return false;
  // Enter and Escape come as their control characters, as typed.
  if (events->KeyPress(text.at(0).unicode()) == 0) return true;
  return !alive || Gone();
}

void FormWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (form_) form_->WindowClosedByUser();
}

// Remembers the text that the input method shows in a text box but has not
// handed over yet.
class PreeditTracker : public QObject {
 public:
  explicit PreeditTracker(QLineEdit* edit) : QObject(edit) { edit->installEventFilter(this); }
  const QString& Preedit() const { return preedit_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::InputMethod) {
      preedit_ = static_cast<QInputMethodEvent*>(event)->preeditString();
    } else if (event->type() == QEvent::FocusOut) {
      preedit_.clear();
    }
    return false;
  }

 private:
  QString preedit_;
};

QtTextBox::QtTextBox(QLineEdit* edit) : edit_(edit), preedit_(new PreeditTracker(edit)) {
  changed_ = QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
    if (events_) events_->TextChanged();
  });
}

QtTextBox::~QtTextBox() { QObject::disconnect(changed_); }

void QtTextBox::CommitPreedit() {
  if (!edit_ || !preedit_ || preedit_->Preedit().isEmpty()) return;
  QInputMethodEvent commit;
  commit.setCommitString(preedit_->Preedit());
  QCoreApplication::sendEvent(edit_, &commit);
}

QString QtTextBox::Text() const { return edit_ ? edit_->text() : QString(); }
void QtTextBox::SetText(const QString& text) {
  if (edit_) edit_->setText(text);
}
void QtTextBox::SetFocus() {
  if (edit_) edit_->setFocus(Qt::OtherFocusReason);
}
void QtTextBox::SetVisible(bool visible) {
  if (!edit_) return;
  // A hidden text box keeps no keyboard: the keys go to its window again.
  if (!visible) edit_->clearFocus();
  edit_->setVisible(visible);
}
// Its own setting, whether or not its window is on the screen yet.
bool QtTextBox::IsVisible() const { return edit_ && !edit_->isHidden(); }
bool QtTextBox::HasFocus() const { return edit_ && edit_->hasFocus(); }

void QtTextBox::SetNumberEntry(int maxDigits) {
  if (!edit_) return;
  edit_->setAlignment(Qt::AlignCenter);
  // No length limit of the field itself: it would cut a paste to fit before
  // the validator sees it.
  edit_->setValidator(new DigitsValidator(maxDigits, edit_));
}

QtPictureBox::QtPictureBox(QWidget* parent, int left, int top, int width, int height)
    : surface_(width, height, kFaceGrey, WholeDevicePixelRatio()),
      widget_(new PictureWidget(parent, &surface_)) {
  widget_->setGeometry(left, top, width, height);
  widget_->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget_->show();
  surface_.onChanged = [w = widget_] {
    if (w) w->update();
  };
}

void QtPictureBox::Refresh() {
  if (widget_) widget_->repaint();
}

QtForm::QtForm(FormEvents& events, Screen& screen)
    : events_(events),
      screen_(screen),
      surface_(1, 1, kFaceGrey, WholeDevicePixelRatio()),
      widget_(new FormWidget(this, &events)) {
  surface_.onChanged = [w = widget_] {
    if (w) w->update();
  };
  mapWatch_.setSingleShot(true);
  mapWatch_.setInterval(kMapCheckMs);
  QObject::connect(&mapWatch_, &QTimer::timeout, [this] { CheckMapped(); });
  stackingWatch_.setSingleShot(true);
  stackingWatch_.setInterval(0);
  QObject::connect(&stackingWatch_, &QTimer::timeout, [this] { TellStacking(); });
  ApplyFlags();
}

QtForm::~QtForm() {
  mapWatch_.stop();
  stackingWatch_.stop();
  if (modalLoop_) modalLoop_->quit();
  textBoxes_.clear();
  pictures_.clear();
  if (widget_) {
    widget_->Detach();
    widget_->hide();
    // The widget may be inside one of its own event handlers right now.
    widget_->deleteLater();
  }
}

QtForm* AsQtForm(Form& form) { return dynamic_cast<QtForm*>(&form); }

Qt::WindowFlags QtForm::WantedFlags() const {
  Qt::WindowFlags flags;
  switch (border_) {
    case BorderStyle::None:
      flags = Qt::Window | Qt::FramelessWindowHint;
      if (!inTaskbar_) flags |= Qt::Tool;
      break;
    case BorderStyle::FixedSingle:
      // A tip: never framed by the window manager, never given the focus,
      // so that a text box being typed in or the program under the pointer
      // keeps it.
      flags = Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
      break;
    case BorderStyle::FixedDialog:
      flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
              Qt::MSWindowsFixedSizeDialogHint;
      break;
    case BorderStyle::FixedFramed:
      flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
              Qt::MSWindowsFixedSizeDialogHint;
      break;
  }
  // On X11 the program asks the window manager for the above state itself:
  // Qt would make a new native window at the next showing of a hidden one
  // whose flag changed, and the panels and the window manager would have to
  // find it anew.
  if (topmost_ && !HasX11()) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void QtForm::ApplyFlags() {
  const Qt::WindowFlags flags = WantedFlags();
  if (widget_->windowFlags() == flags) return;
  QWindow* native = widget_->windowHandle();
  const Qt::WindowFlags stacking = Qt::WindowStaysOnTopHint;
  if (native != nullptr && (widget_->windowFlags() & ~stacking) == (flags & ~stacking)) {
    // Only the above state changes: the window system is told so on the
    // existing window. Setting the widget's flags would destroy the window
    // and map a new one, which a starting window manager can lose.
    widget_->overrideWindowFlags(flags);
    native->setFlags(flags);
    return;
  }
  const bool wasVisible = widget_->isVisible();
  widget_->setWindowFlags(flags);
  if (wasVisible) ShowWidget();
}

void QtForm::ShowWidget() {
  if (!widget_->isVisible()) {
    // The states go with the window into its mapping; the window manager
    // forgets them when a window is hidden.
    const bool neverMapped = widget_->winId() != shownWindow_;
    ApplyWindowStates(*widget_, WindowStates{!inTaskbar_, topmost_}, neverMapped);
    aboveTold_ = topmost_;
  }
  widget_->show();
  shownWindow_ = widget_->winId();
  mapChecks_ = 0;
  mapWatch_.start();
}

void QtForm::TellStacking() {
  if (!loaded_ || !widget_ || !widget_->isVisible() || aboveTold_ == topmost_) return;
  ApplyWindowStates(*widget_, WindowStates{!inTaskbar_, topmost_}, false);
  aboveTold_ = topmost_;
}

// A window manager starting at the same moment as the program can drop the
// request to map a window; it is asked again until the window is managed.
void QtForm::CheckMapped() {
  if (!loaded_ || !widget_ || !widget_->isVisible()) return;
  if (!LostByWindowManager(*widget_)) return;
  MapAgain(*widget_);
  if (++mapChecks_ < kMapChecks) mapWatch_.start();
}

void QtForm::CommitPendingInput() {
  if (textBoxes_.empty()) return;
  QInputMethod* input = QGuiApplication::inputMethod();
  // Some input methods hand the text over on commit, others only on reset.
  input->commit();
  input->reset();
  // An input method that did neither still shows it: it is taken as typed.
  for (const auto& box : textBoxes_) box->CommitPreedit();
}

QtTextBox* QtForm::TextBoxOf(const QObject* edit) const {
  for (const auto& box : textBoxes_) {
    if (box->Edit() == edit) return box.get();
  }
  return nullptr;
}

int QtForm::PixelsX(int twips) const {
  return static_cast<int>(std::lround(static_cast<double>(twips) / screen_.TwipsPerPixelX()));
}

int QtForm::PixelsY(int twips) const {
  return static_cast<int>(std::lround(static_cast<double>(twips) / screen_.TwipsPerPixelY()));
}

void QtForm::SetBorderStyle(BorderStyle style) {
  border_ = style;
  const bool tip = style == BorderStyle::FixedSingle;
  widget_->setAttribute(Qt::WA_ShowWithoutActivating, tip);
  if (tip) widget_->setFocusPolicy(Qt::NoFocus);
  ApplyFlags();
}

void QtForm::SetCaption(const QString& caption) { widget_->setWindowTitle(caption); }
QString QtForm::Caption() const { return widget_->windowTitle(); }

void QtForm::SetShowInTaskbar(bool shown) {
  inTaskbar_ = shown;
  ApplyFlags();
}

void QtForm::SetKeyPreview(bool on) { widget_->keyPreview_ = on; }

void QtForm::SetBackColour(Colour colour) {
  background_ = colour;
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Window, QColorOf(colour));
  widget_->setPalette(palette);
  surface_.Clear(colour);
}

void QtForm::SetIcon(const PixelImage& icon) {
  if (icon.IsNull()) return;
  QImage image(icon.width, icon.height, QImage::Format_ARGB32);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) image.setPixel(x, y, icon.At(x, y));
  }
  widget_->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void QtForm::ResizeSurfaceToClient() {
  const QSize client = widget_->size();
  if (client.width() != surface_.Width() || client.height() != surface_.Height()) {
    surface_.Resize(std::max(1, client.width()), std::max(1, client.height()), background_);
  }
}

void QtForm::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  SetClientSize(width, height);
  widget_->move(PixelsX(left), PixelsY(top));
}

// Where the window system reports the window (after mapping and after each
// move, a window manager may have put it elsewhere, below a top panel), in
// twips; the twips it was given while it sits at the pixel they name, so
// that places worked out from it keep their exact twips.
int QtForm::Left() const {
  const int real = RealTopLeft().x();
  return real == PixelsX(left_) ? left_ : real * screen_.TwipsPerPixelX();
}

int QtForm::Top() const {
  const int real = RealTopLeft().y();
  return real == PixelsY(top_) ? top_ : real * screen_.TwipsPerPixelY();
}

// Asked of the server while the window is shown, since Qt's own record
// of a reparented window can miss the window manager's last move.
QPoint QtForm::RealTopLeft() const {
  if (const std::optional<QPoint> root = RootPositionOf(*widget_)) return LogicalFromDevice(*root);
  return widget_->pos();
}

// The size given: a frame stretched by a tiling compositor holds the
// described window at its top left.
int QtForm::Width() const { return width_; }
int QtForm::Height() const { return height_; }

void QtForm::SetClientSize(int width, int height) {
  width_ = width;
  height_ = height;
  widget_->setFixedSize(std::max(1, PixelsX(width)), std::max(1, PixelsY(height)));
  ResizeSurfaceToClient();
}

void QtForm::Show() {
  if (!loaded_) return;
  ShowWidget();
}

void QtForm::WaitUntilOnScreen(int maxMs) {
  const QWindow* window = widget_->windowHandle();
  if (!loaded_ || !widget_->isVisible() || window == nullptr) return;
  // The time-out wakes the wait when no event comes.
  QTimer patience;
  patience.setSingleShot(true);
  patience.start(maxMs);
  while (!window->isExposed() && patience.isActive()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void QtForm::ShowModal() {
  if (!loaded_) return;
  widget_->setWindowModality(Qt::ApplicationModal);
  ShowWidget();
  widget_->activateWindow();
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
}

void QtForm::Hide() { widget_->hide(); }
bool QtForm::IsVisible() const { return widget_->isVisible(); }

void QtForm::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  widget_->hide();
  if (modalLoop_) modalLoop_->quit();
  events_.Unloaded();
}

void QtForm::WindowClosedByUser() {
  if (events_.QueryUnload()) Unload();
}

void QtForm::Refresh() { widget_->repaint(); }

void QtForm::SetTopmost(bool on) {
  topmost_ = on;
  ApplyFlags();
  if (!loaded_) return;
  // The window stays where the window system keeps it: asked back to the
  // place it was given, it would be pushed off a panel's edge again.
  ShowWidget();
  // Told once the handler is done: on and straight off again (the corner
  // calling a bar back that is not to stay on top) only raises the window.
  stackingWatch_.start();
  if (on) widget_->raise();
  // Placed windows take the keyboard (Escape closes the mini launcher); a
  // tip never does.
  if (border_ != BorderStyle::FixedSingle) widget_->activateWindow();
}

void QtForm::BringForward() {
  if (!loaded_) return;
  if (widget_->isMinimized()) widget_->showNormal();
  ShowWidget();
  widget_->raise();
  widget_->activateWindow();
}

TextBox& QtForm::AddTextBox(int left, int top, int width, int height) {
  auto* edit = new QLineEdit(widget_);
  edit->setGeometry(left, top, width, height);
  edit->setFrame(true);
  edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
  const FontSpec wanted = surface_.Font();
  QFont font(wanted.face);
  font.setPointSizeF(wanted.pointSize);
  font.setItalic(wanted.italic);
  font.setBold(wanted.bold);
  edit->setFont(font);
  edit->installEventFilter(widget_);
  edit->show();
  // A click on the drawn face must not take the typing away from the text box.
  widget_->setFocusPolicy(Qt::NoFocus);
  textBoxes_.push_back(std::make_unique<QtTextBox>(edit));
  return *textBoxes_.back();
}

PictureBox& QtForm::AddPictureBox(int left, int top, int width, int height) {
  pictures_.push_back(std::make_unique<QtPictureBox>(widget_, left, top, width, height));
  return *pictures_.back();
}

}  // namespace qx
