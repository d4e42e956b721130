#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qx {

// The list controls of a form. Each tells its window through the callbacks
// it was given; a callback left empty is not called.

// An edit field with a drop-down list of texts.
class ComboBox {
 public:
  virtual ~ComboBox() = default;
  virtual void AddItem(const QString& text) = 0;
  // Selects item index (0-based) of the list; its text becomes the text.
  virtual void SetListIndex(int index) = 0;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  // The text changed, by typing or by an item chosen from the list.
  std::function<void()> onChange;
};

// The mounted file systems, each by its root folder.
class DriveList {
 public:
  virtual ~DriveList() = default;
  virtual QStringList Drives() const = 0;
  // The root folder on show.
  virtual QString Drive() const = 0;
  // Shows the root folder, adding it to the list when it is not there.
  virtual void SetDrive(const QString& root) = 0;
  // Another drive was chosen.
  std::function<void()> onChange;
};

// A press of a mouse button on a list, before any drag from it starts.
using ListPressed = std::function<void(int button)>;

// The open folder, its parents and its subfolders. Index -1 is the open
// folder, -2 its parent and so on up to the root; 0 and up its subfolders.
class DirList {
 public:
  virtual ~DirList() = default;
  // Empty when the list could not open the program's current folder.
  virtual QString Path() const = 0;
  // Opens the folder. False and the system's description when it cannot.
  virtual bool SetPath(const QString& path, QString* error) = 0;
  virtual int ListIndex() const = 0;
  virtual int ListCount() const = 0;  // subfolders
  // The full path of the entry at index; empty outside the list.
  virtual QString List(int index) const = 0;
  // The open folder changed.
  std::function<void()> onChange;
  // A folder double-clicked could not be opened: the system's description.
  std::function<void(const QString& error)> onOpenFailed;
  ListPressed onPress;
};

// The names of the files of one folder that match a pattern.
class FileList {
 public:
  virtual ~FileList() = default;
  virtual QString Path() const = 0;
  virtual void SetPath(const QString& path) = 0;
  virtual QString Pattern() const = 0;
  virtual void SetPattern(const QString& pattern) = 0;
  // The selected name without folder; empty when none is selected.
  virtual QString FileName() const = 0;
  virtual void SetListIndex(int index) = 0;
  virtual int ListCount() const = 0;
  virtual QString List(int index) const = 0;
  std::function<void()> onDoubleClick;
  ListPressed onPress;
};

}  // namespace qx
