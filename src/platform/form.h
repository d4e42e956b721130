#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/lists.h"
#include "platform/surface.h"

namespace qx {

// Mouse buttons and shift state as the windows' handlers see them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Key codes of the key-down handler.
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyF1 = 112;

// FixedFramed: a fixed frame with a caption, a window menu, a minimise and a
// close button, and no maximise button.
enum class BorderStyle { None, FixedSingle, FixedDialog, FixedFramed };

struct MouseEvent {
  int button = 0;  // the button that changed, or the buttons held on a move
  int shift = 0;
  int x = 0;  // pixels of the client area
  int y = 0;
};

// One item of a drop as the file system knows it.
struct DroppedFile {
  QString path;  // empty when the item is no local file or folder that exists
  bool isFolder = false;
  // A local file whose name is not valid text (not UTF-8): no text, and so
  // no profile line, can name it.
  bool nameNotText = false;
};

// A dragged item dropped on a window, with the pointer at (x, y).
struct DropEvent {
  QString source;    // which list of this program it was dragged from; empty from another program
  QStringList urls;  // what the drag carried as a URI list
  std::vector<DroppedFile> files;  // one for each of urls
  int x = 0;
  int y = 0;
};

// The handlers a window gives its form.
class FormEvents {
 public:
  virtual ~FormEvents() = default;
  // The platform asks whether the window may close (a close by the window
  // manager, the end of the session). Returning false refuses it.
  virtual bool QueryUnload() { return true; }
  virtual void Unloaded() {}
  virtual void MouseDown(const MouseEvent&) {}
  virtual void MouseMove(const MouseEvent&) {}
  virtual void MouseUp(const MouseEvent&) {}
  virtual void KeyDown(int /*keyCode*/, int /*shift*/) {}
  virtual void KeyPress(int /*character*/) {}
  virtual void DragDrop(const DropEvent&) {}
};

// The handlers a text box gives its window. Keys typed into a text box go
// to these (after the window's key preview), never to the window's own.
class TextBoxEvents {
 public:
  virtual ~TextBoxEvents() = default;
  virtual void KeyDown(int /*keyCode*/, int /*shift*/) {}
  // The character about to be typed; returning 0 discards it.
  virtual int KeyPress(int character) { return character; }
  // The text has changed, by a key, an input method's commit, a paste or
  // SetText.
  virtual void TextChanged() {}
};

class TextBox {
 public:
  virtual ~TextBox() = default;
  // Null takes the handlers away.
  virtual void SetEvents(TextBoxEvents* events) = 0;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void SetFocus() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual bool HasFocus() const = 0;
  // A centred field of at most maxDigits decimal digits: nothing else can
  // be typed or pasted into it.
  virtual void SetNumberEntry(int maxDigits) = 0;
};

class PictureBox {
 public:
  virtual ~PictureBox() = default;
  virtual Surface& Canvas() = 0;
  virtual void Refresh() = 0;
};

// A top-level window. Geometry is in twips, converted to pixels with the
// screen's twips factors; drawing is in pixels on a persistent surface.
class Form {
 public:
  virtual ~Form() = default;

  virtual Surface& Canvas() = 0;

  virtual void SetBorderStyle(BorderStyle style) = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual QString Caption() const = 0;
  virtual void SetShowInTaskbar(bool shown) = 0;
  virtual void SetKeyPreview(bool on) = 0;
  virtual void SetBackColour(Colour colour) = 0;
  // The picture the window manager shows for the window.
  virtual void SetIcon(const PixelImage& icon) = 0;

  // Outer position and size in twips.
  virtual void Move(int left, int top, int width, int height) = 0;
  // Where the window is, as the window system reports it: a window manager
  // may keep it off the place it was given (below a top panel).
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Client area in twips, for framed windows whose inside is described.
  virtual void SetClientSize(int width, int height) = 0;

  virtual void Show() = 0;
  // Lets events run until the shown window is on the screen and painted,
  // for at most maxMs milliseconds (a window manager may hold it back).
  virtual void WaitUntilOnScreen(int maxMs) = 0;
  // Shows the form modally: returns when the form has been unloaded.
  virtual void ShowModal() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  // Closes the window for good: hides it, runs Unloaded, ends a modal loop.
  virtual void Unload() = 0;
  virtual bool IsLoaded() const = 0;
  // Makes everything drawn so far visible now.
  virtual void Refresh() = 0;
  // Keeps the window above every window that is not topmost, or puts it back.
  virtual void SetTopmost(bool on) = 0;
  // Shows the window again if it was minimised, raises it and gives it the keyboard.
  virtual void BringForward() = 0;

  // Controls, placed in pixels of the client area.
  virtual TextBox& AddTextBox(int left, int top, int width, int height) = 0;
  virtual PictureBox& AddPictureBox(int left, int top, int width, int height) = 0;
  virtual ComboBox& AddComboBox(int left, int top, int width, int height) = 0;
  virtual DriveList& AddDriveList(int left, int top, int width, int height) = 0;
  // name is what a drag from the list says as its source.
  virtual DirList& AddDirList(const QString& name, int left, int top, int width, int height) = 0;
  virtual FileList& AddFileList(const QString& name, int left, int top, int width, int height) = 0;

  // Things dragged over the window are taken, without any highlight, and
  // their drop goes to the DragDrop handler.
  virtual void SetDropTarget(bool on) = 0;
};

}  // namespace qx
