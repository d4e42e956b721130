#pragma once

#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/qt/qt_surface.h"

namespace qx {

class QtForm;

// The Qt window behind a Form: paints the form's surface and hands mouse
// and key events to the window's handlers.
class FormWidget : public QWidget {
 public:
  FormWidget(QtForm* form, FormEvents* events);
  void Detach();
  // Null once the form has gone.
  FormEvents* Events() const { return events_; }
  // Hands F1, pressed anywhere in the window, to the window's key handler.
  bool DeliverHelpKey(const QKeyEvent& key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class QtForm;
  bool DeliverKey(QKeyEvent* event);
  // True when the key is used up or the window has gone meanwhile.
  bool DeliverTextBoxKey(QObject* edit, const QKeyEvent& key);
  bool Gone() const;
  QtForm* form_;
  FormEvents* events_;
  bool keyPreview_ = false;
};

class PreeditTracker;

class QtTextBox : public TextBox {
 public:
  explicit QtTextBox(QLineEdit* edit);
  ~QtTextBox() override;
  QtTextBox(const QtTextBox&) = delete;
  QtTextBox& operator=(const QtTextBox&) = delete;
  void SetEvents(TextBoxEvents* events) override { events_ = events; }
  TextBoxEvents* Events() const { return events_; }
  QString Text() const override;
  void SetText(const QString& text) override;
  void SetFocus() override;
  void SetVisible(bool visible) override;
  bool IsVisible() const override;
  bool HasFocus() const override;
  void SetNumberEntry(int maxDigits) override;
  QLineEdit* Edit() const { return edit_; }
  // Takes text that the input method still shows as converted but not yet
  // handed over as typed.
  void CommitPreedit();

 private:
  QPointer<QLineEdit> edit_;
  QPointer<PreeditTracker> preedit_;
  TextBoxEvents* events_ = nullptr;
  QMetaObject::Connection changed_;
};

class QtPictureBox : public PictureBox {
 public:
  QtPictureBox(QWidget* parent, int left, int top, int width, int height);
  Surface& Canvas() override { return surface_; }
  void Refresh() override;
  QWidget* Widget() const { return widget_; }

 private:
  QtSurface surface_;
  QPointer<QWidget> widget_;
};

class QtForm : public Form {
 public:
  QtForm(FormEvents& events, Screen& screen);
  ~QtForm() override;

  Surface& Canvas() override { return surface_; }
  void SetBorderStyle(BorderStyle style) override;
  void SetCaption(const QString& caption) override;
  QString Caption() const override;
  void SetShowInTaskbar(bool shown) override;
  void SetKeyPreview(bool on) override;
  void SetBackColour(Colour colour) override;
  void SetIcon(const PixelImage& icon) override;
  void Move(int left, int top, int width, int height) override;
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void SetClientSize(int width, int height) override;
  void Show() override;
  void WaitUntilOnScreen(int maxMs) override;
  void ShowModal() override;
  void Hide() override;
  bool IsVisible() const override;
  void Unload() override;
  bool IsLoaded() const override { return loaded_; }
  void Refresh() override;
  void SetTopmost(bool on) override;
  void BringForward() override;
  TextBox& AddTextBox(int left, int top, int width, int height) override;
  PictureBox& AddPictureBox(int left, int top, int width, int height) override;
  // The list controls and drops are in qt_lists.cpp.
  ComboBox& AddComboBox(int left, int top, int width, int height) override;
  DriveList& AddDriveList(int left, int top, int width, int height) override;
  DirList& AddDirList(const QString& name, int left, int top, int width, int height) override;
  FileList& AddFileList(const QString& name, int left, int top, int width, int height) override;
  void SetDropTarget(bool on) override;

  // For tests and the platform: the window behind the form.
  QWidget* Widget() const { return widget_; }
  QtSurface& QtCanvas() { return surface_; }
  void WindowClosedByUser();
  // Makes the input method hand over what it is still converting.
  void CommitPendingInput();
  // The text box whose editor is edit; null for any other object.
  QtTextBox* TextBoxOf(const QObject* edit) const;

 private:
  QPoint RealTopLeft() const;
  Qt::WindowFlags WantedFlags() const;
  void ApplyFlags();
  void ShowWidget();
  void CheckMapped();
  void TellStacking();
  int PixelsX(int twips) const;
  int PixelsY(int twips) const;
  void ResizeSurfaceToClient();

  FormEvents& events_;
  Screen& screen_;
  QtSurface surface_;
  QPointer<FormWidget> widget_;
  BorderStyle border_ = BorderStyle::None;
  bool inTaskbar_ = false;
  bool topmost_ = false;
  bool aboveTold_ = false;  // what the window manager was last told
  WId shownWindow_ = 0;     // the native window last shown
  bool loaded_ = true;
  Colour background_ = kFaceGrey;
  int left_ = 0;  // twips, as set
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  QEventLoop* modalLoop_ = nullptr;
  static constexpr int kMapCheckMs = 500;
  static constexpr int kMapChecks = 20;
  QTimer mapWatch_;
  QTimer stackingWatch_;
  int mapChecks_ = 0;
  std::vector<std::unique_ptr<QtTextBox>> textBoxes_;
  std::vector<std::unique_ptr<QtPictureBox>> pictures_;
  // The list controls; their types are known to qt_lists.cpp alone.
  std::vector<std::shared_ptr<void>> lists_;
  QFont ControlFont() const;
};

// The QtForm behind a Form created by the Qt desktop; null for any other.
QtForm* AsQtForm(Form& form);

}  // namespace qx
