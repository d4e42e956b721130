#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "platform/fake/fakes.h"
#include "platform/qt/qt_desktop.h"
#include "support/driver.h"

namespace qx::test {
namespace {

// Answers the next message box with the button whose text is answerText,
// noting the texts of all its buttons and its title.
struct BoxAnswerer {
  explicit BoxAnswerer(QString answer) : answerText(std::move(answer)) {
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll.stop();
      title = box->windowTitle();
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == answerText) button->click();
      }
    });
    poll.start();
  }
  QString answerText;
  QTimer poll;
  QString title;
  QStringList buttons;
};

TEST(QtDialogs, YesNoBoxSpeaksJapaneseAndAnswersSix) {
  QtDialogs dialogs;
  BoxAnswerer yes(QStringLiteral("はい(&Y)"));
  EXPECT_EQ(dialogs.MsgBox("削除しますか？", kMbYesNoQuestion, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ"), kAnswerYes);
  EXPECT_EQ(yes.title, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");
  EXPECT_TRUE(yes.buttons.contains("いいえ(&N)")) << yes.buttons.join(",").toStdString();

  BoxAnswerer no(QStringLiteral("いいえ(&N)"));
  EXPECT_EQ(dialogs.MsgBox("削除しますか？", kMbYesNoQuestion, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ"), kAnswerNo);
}

// The names a chooser shows in folder, once its listing has arrived.
QStringList ShownNames(QFileDialog& dialog, const QString& folder) {
  auto* files = dialog.findChild<QFileSystemModel*>();
  if (files == nullptr) return {};
  const QModelIndex source = files->index(folder);
  if (!QTest::qWaitFor([&] { return files->rowCount(source) == 5; })) return {};
  QAbstractProxyModel* shown = dialog.proxyModel();
  const QModelIndex parent = shown->mapFromSource(source);
  QStringList names;
  for (int row = 0; row < shown->rowCount(parent); ++row) {
    names << shown->index(row, 0, parent).data().toString();
  }
  names.sort();
  return names;
}

// The chooser matches as the filer does: "*.exe" without regard to case and
// for programs of any name, "*.*" for names without a dot too.
TEST(QtDialogs, ChooserPatternsMatchAsTheFilerDoes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto make = [&](const char* name, bool executable) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
  };
  make("Tool.EXE", false);
  make("run", true);
  make("app.desktop", false);
  make("notes.txt", false);
  make("README", false);
  QFileDialog dialog(nullptr, QStringLiteral("実行ﾌｧｲﾙ"), dir.path());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  ApplyChooserPatterns(dialog, {"*.exe", "*.exe", "*.*", "*.*", "*", "*"});
  EXPECT_EQ(dialog.nameFilters().size(), 3);
  EXPECT_EQ(ShownNames(dialog, dir.path()), QStringList({"Tool.EXE", "app.desktop", "run"}));
  // Chosen as a user does, in the dialog's list of file types.
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->itemText(0), "*.exe");
  types->setCurrentIndex(1);
  emit types->activated(1);
  emit types->textActivated(types->itemText(1));
  EXPECT_EQ(ShownNames(dialog, dir.path()),
            QStringList({"README", "Tool.EXE", "app.desktop", "notes.txt", "run"}));
}

// Opened from a dialog under the bar, the chooser still opens in the middle
// of the screen, its title in sight.
TEST(QtDialogs, TheChooserOpensCentredOnTheScreen) {
  FakeScreen screen;
  QtDesktop desktop{screen};
  FormEvents events;
  auto owner = desktop.CreateForm(events);
  owner->SetBorderStyle(BorderStyle::FixedDialog);
  owner->Move(0, 300, 4920, 825);
  owner->Show();
  QRect shown;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (chooser == nullptr || !chooser->isVisible()) return;
    poll.stop();
    shown = chooser->geometry();
    chooser->reject();
  });
  poll.start();
  QtDialogs dialogs;
  OpenFileRecord record{QStringLiteral("作業ﾌｫﾙﾀﾞ"), QDir::tempPath(), {"*.*", "*.*"}, {}};
  EXPECT_FALSE(dialogs.GetOpenFileName(record, owner.get()));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_TRUE(shown.isValid());
  EXPECT_LE(std::abs(shown.center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(shown.center().y() - area.center().y()), 1);
}

struct KeyCounter : FormEvents {
  void KeyDown(int keyCode, int /*shift*/) override { keys.push_back(keyCode); }
  std::vector<int> keys;
};

// F1 in a message box or a chooser goes to the window that opened it, which
// opens the help.
TEST(QtDialogs, F1InADialogReachesItsOwnerWindow) {
  FakeScreen screen;
  QtDesktop desktop{screen};
  KeyCounter events;
  auto owner = desktop.CreateForm(events);
  owner->SetBorderStyle(BorderStyle::FixedDialog);
  owner->Move(0, 300, 4920, 825);
  owner->Show();
  QApplication::setActiveWindow(WidgetOf(*owner));
  int pressed = 0;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
    ++pressed;
    dialog->reject();
  });
  poll.start();
  QtDialogs dialogs;
  dialogs.MsgBox(QStringLiteral("ヘルプ"), kMbOk, kMessageTitle);
  OpenFileRecord record{QStringLiteral("実行ﾌｧｲﾙ"), QDir::tempPath(), {"*.*", "*.*"}, {}};
  dialogs.GetOpenFileName(record, owner.get());
  poll.stop();
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(events.keys, std::vector<int>({kKeyF1, kKeyF1}));
}

}  // namespace
}  // namespace qx::test
