#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/qt/qt_desktop.h"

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

TEST(QtDialogs, FilterPairsBecomeQtFilters) {
  EXPECT_EQ(QtFilterOf({"*.ico", "*.ico", "*.exe", "*.exe", "*.*", "*.*"}),
            "*.ico (*.ico);;*.exe (*.exe);;*.* (*.*)");
}

}  // namespace
}  // namespace qx::test
