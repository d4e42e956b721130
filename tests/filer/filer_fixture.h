#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "filer/frm_filer.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace qx::test {

// Makes a file; executable when asked.
inline void MakeFile(const QString& path, bool executable = false) {
  WriteFileBytes(path, "x");
  if (executable) {
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
  }
}

// A double-click as the window system sends it: a click, then a press that
// is a double-click, and its release.
inline void DoubleClick(QWidget* widget, const QPoint& at) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// The program's current folder for the life of a test.
class CurrentFolder {
 public:
  explicit CurrentFolder(const QString& folder) : before_(QDir::currentPath()) {
    QDir::setCurrent(folder);
  }
  ~CurrentFolder() { QDir::setCurrent(before_); }

 private:
  QString before_;
};

// A filer opened while the current folder is a folder of the test's own.
class FilerTest : public ::testing::Test {
 protected:
  void OpenFiler() {
    current = std::make_unique<CurrentFolder>(files.path());
    filer = std::make_unique<FrmFiler>(test.platform, test.state);
    filer->Open();
  }

  QString Path(const QString& name) const { return files.path() + "/" + name; }
  QStringList Listed() const {
    QStringList names;
    for (int i = 0; i < filer->File1->ListCount(); ++i) names << filer->File1->List(i);
    return names;
  }

  QWidget* Window() { return WidgetOf(filer->Window()); }
  QListWidget* FolderList() {
    return Window()->findChild<QListWidget*>(QString(), Qt::FindDirectChildrenOnly);
  }
  QListView* FileListView() {
    for (QListView* view :
         Window()->findChildren<QListView*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (qobject_cast<QListWidget*>(view) == nullptr) return view;
    }
    return nullptr;
  }
  QComboBox* PatternBox() {
    for (QComboBox* box :
         Window()->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (box->isEditable()) return box;
    }
    return nullptr;
  }

  // Presses, or double-clicks, the entry of the file list with the name.
  QPoint FileEntryAt(const QString& name) {
    const int row = static_cast<int>(Listed().indexOf(name));
    EXPECT_GE(row, 0) << name.toStdString();
    FileListView()->doItemsLayout();
    return FileListView()->visualRect(FileListView()->model()->index(row, 0)).center();
  }
  QPoint FolderEntryAt(const QString& path) {
    QListWidget* list = FolderList();
    list->doItemsLayout();
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->data(Qt::UserRole).toString() == path) {
        return list->visualItemRect(list->item(i)).center();
      }
    }
    ADD_FAILURE() << "no entry " << path.toStdString();
    return {};
  }

  TestPlatform test;
  QTemporaryDir files;
  std::unique_ptr<CurrentFolder> current;
  std::unique_ptr<FrmFiler> filer;
};

}  // namespace qx::test
