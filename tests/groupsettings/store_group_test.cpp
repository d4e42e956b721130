// Storing, deleting and closing: the profile bytes and the bar's cell.
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "group_settings_fixture.h"

namespace qx::test {
namespace {

// The fake icon and the expected cell share this colour, so a cell equal to it shows that the icon
// of a.ico was drawn there.
constexpr Colour kRed = 0x0000FF;

class StoreGroupTest : public GroupSettingsTest {
 protected:
  // Only index 0 of a.ico has an icon here. A cell therefore turns red for IconName=/icons/a.ico
  // with IconNo=0, and a test that needs another colour depth sets it again before StartBar.
  void SetUp() override {
    test.screen.colours = 256;
    test.fakeIcons.iconsByFileAndIndex[{"/icons/a.ico", 0}] = SolidIcon(kRed);
  }
  QLineEdit* NameBox() { return WidgetOf(Dialog())->findChild<QLineEdit*>(); }
  // Replaces the whole name. selectAll makes the one Backspace clear everything instead of a
  // single character, and the commit then fills the empty box. With "" the commit adds nothing, so
  // the box stays empty, which is how the tests ask for a deletion.
  void TypeName(const QString& name) {
    QLineEdit* box = NameBox();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    // Japanese text arrives committed by the input method.
    QInputMethodEvent typed;
    typed.setCommitString(name);
    // sendEvent delivers before it returns, so the event may live on the stack.
    QApplication::sendEvent(box, &typed);
  }
};

TEST_F(StoreGroupTest, NameWithoutIconFileBlanksTheCellAmongColouredOnes) {
  test.screen.colours = 65536;
  const QByteArray others = IniLines({"[Gp6]", "GpName=六"});
  StartBar(IniLines({"[Gp5]", "GpName=古い", "IconName=/icons/a.ico", "IconNo=0"}) + others);
  // Cell n starts at x = 18n - 16, so this is the corner of cell 2 at x = 20, a cell without a
  // group in this profile. Its colour stands for any cell without an icon at this depth.
  const Colour cells = bar->Window().Canvas().Pixel(2 * 18 - 16, 2);
  // Were the cells face grey already, the blanked cell 5 could not be told from its neighbours
  // further down.
  ASSERT_NE(cells, kFaceGrey);
  ASSERT_TRUE(CellIs(5, kRed));
  OpenOn(5);
  // Set after OpenOn, which loads the stored icon into these two fields and would overwrite them.
  // The number 3 has no file to go with it and is still written as IconNo=3.
  test.state.gIconName.clear();
  test.state.gIconNo = 3;
  // Run is expected to be true where the steps close the dialog and false where it stays open.
  EXPECT_TRUE(Run([&] {
    TypeName("名前");
    ClickAt(kStoreX, kButtonY);
  }));
  EXPECT_EQ(FileBytes(test.GpIni()),
            IniLines({"[Gp5]", "GpName=名前", "IconName=", "IconNo=3"}) + others);
  EXPECT_EQ(test.state.gGroupNames[5], "名前");
  EXPECT_TRUE(CellIs(5, kFaceGrey));
  // Cell 6 has a group without an icon and cell 4 has no group. Both must keep the colour sampled
  // before the store, so blanking cell 5 stays within that cell.
  EXPECT_TRUE(CellIs(4, cells));
  EXPECT_TRUE(CellIs(6, cells));
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(StoreGroupTest, EmptiedNameDeletesTheWholeGroupWithoutAsking) {
  // The neighbours stand directly before and after the group, so one byte too many or too few
  // removed in the middle shows up in the comparison with before + after.
  const QByteArray before = IniLines({"[Gp4]", "GpName=四"});
  const QByteArray after = IniLines({"[Gp6]", "GpName=六"});
  StartBar(before +
           IniLines({"[Gp5]", "GpName=五", "IconName=/icons/a.ico", "IconNo=0", "AppName1=メモ",
                     "ExeName1=/usr/bin/memo", "WorkDir1=/tmp"}) +
           after);
  ASSERT_TRUE(CellIs(5, kRed));
  OpenOn(5);
  EXPECT_TRUE(Run([&] {
    TypeName("");
    ClickAt(kStoreX, kButtonY);
  }));
  EXPECT_TRUE(test.dialogs.messages.empty());
  EXPECT_EQ(FileBytes(test.GpIni()), before + after);
  EXPECT_TRUE(test.state.gGroupNames[5].isEmpty());
  EXPECT_TRUE(CellIs(5, kFaceGrey));
}

// A name still being converted by the input method is stored as shown, not
// taken for an empty one that would delete the group.
TEST_F(StoreGroupTest, ANameStillBeingConvertedIsStoredAsShown) {
  // The group has no icon keys, so storing must add them. They land behind the keys already there,
  // while GpName changes in place.
  const QByteArray group =
      IniLines({"[Gp3]", "GpName=三", "AppName1=メモ", "ExeName1=/usr/bin/memo"});
  StartBar(group);
  OpenOn(3);
  EXPECT_TRUE(Run([&] {
    TypeName("");
    // The text is passed as preedit, not as a commit. QLineEdit::text() leaves preedit out, and
    // since the box was emptied first, that call alone would give an empty name, the very value
    // that deletes a group.
    QInputMethodEvent converting(QStringLiteral("グループ"), {});
    QApplication::sendEvent(NameBox(), &converting);
    ClickAt(kStoreX, kButtonY);
  }));
  EXPECT_EQ(FileBytes(test.GpIni()), IniLines({"[Gp3]", "GpName=グループ", "AppName1=メモ",
                                               "ExeName1=/usr/bin/memo", "IconName=", "IconNo=0"}));
  EXPECT_EQ(test.state.gGroupNames[3], "グループ");
}

TEST_F(StoreGroupTest, DeleteAnsweredYesRemovesTheGroupWithItsFiveApps) {
  QByteArray group = IniLines({"[Gp5]", "GpName=五", "IconName=/icons/a.ico", "IconNo=0"});
  for (int k = 1; k <= 5; ++k) {
    // arg replaces each %1 in the string, so k = 2 gives AppName2=アプリ2, ExeName2=/usr/bin/app2 and
    // WorkDir2=/home/u/2.
    group += Cp932(QStringLiteral("AppName%1=アプリ%1\r\nExeName%1=/usr/bin/app%1\r\n"
                                  "WorkDir%1=/home/u/%1\r\n")
                       .arg(k));
  }
  // Gp50 begins with the same letters as Gp5. A section matched by prefix instead of by its whole
  // name would be lost along with it.
  const QByteArray others = IniLines({"[Settei]", "UpDown=B", "[Gp50]", "GpName=五十"});
  StartBar(group + others);
  ASSERT_TRUE(CellIs(5, kRed));
  OpenOn(5);
  // Queued before the click, because the question is asked and answered while the click is being
  // handled.
  test.dialogs.answers = {kAnswerYes};
  EXPECT_TRUE(Run([&] { ClickAt(kDeleteX, kButtonY); }));
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  const ShownMessage& question = test.dialogs.messages[0];
  EXPECT_EQ(question.text, "このｸﾞﾙｰﾌﾟに属するﾐﾆﾗﾝﾁｬの設定も\n全て削除されますがよろしいですか？");
  EXPECT_EQ(question.style, 36);
  EXPECT_EQ(question.title, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");
  EXPECT_EQ(FileBytes(test.GpIni()), others);
  EXPECT_TRUE(test.state.gGroupNames[5].isEmpty());
  // The icon fields of the open dialog are reset as well, not just the group's name.
  EXPECT_TRUE(test.state.gIconName.isEmpty());
  EXPECT_EQ(test.state.gIconNo, 0);
  EXPECT_TRUE(CellIs(5, kFaceGrey));
}

TEST_F(StoreGroupTest, DeleteAnsweredNoKeepsTheDialogAsItWas) {
  const QByteArray ini = IniLines({"[Gp5]", "GpName=五", "IconName=/icons/a.ico", "IconNo=0"});
  StartBar(ini);
  OpenOn(5);
  test.dialogs.answers = {kAnswerNo};
  // The checks sit inside the steps because they need the dialog while it is still up. The false
  // result says that no step closed it.
  EXPECT_FALSE(Run([&] {
    ClickAt(kDeleteX, kButtonY);
    EXPECT_EQ(test.dialogs.messages.size(), 1u);
    EXPECT_TRUE(Dialog().IsLoaded());
    EXPECT_EQ(NameBox()->text(), "五");
    EXPECT_EQ(test.state.gIconName, "/icons/a.ico");
    EXPECT_TRUE(PreviewIs(kRed));
  }));
  EXPECT_EQ(FileBytes(test.GpIni()), ini);
  EXPECT_EQ(test.state.gGroupNames[5], "五");
  EXPECT_TRUE(CellIs(5, kRed));
}

enum class Leave { kEscapeInNameBox, kEscapeOnWindow, kCancelButton };

class LeaveTest : public StoreGroupTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeaveTest, ClosesWithoutStoringOrTouchingTheBar) {
  const QByteArray ini = IniLines({"[Gp5]", "GpName=五", "IconName=/icons/a.ico", "IconNo=0"});
  StartBar(ini);
  OpenOn(5);
  EXPECT_TRUE(Run([&] {
    // Both the icon and the name are changed before leaving, so a stray store of either would
    // alter the profile bytes or the cell.
    ClickAt(kNextX, kButtonY);  // an icon chosen but not stored
    QTest::mouseClick(NameBox(), Qt::LeftButton);
    QTest::keyClicks(NameBox(), "xyz");
    switch (GetParam()) {
      case Leave::kEscapeInNameBox:
        EXPECT_EQ(WidgetOf(Dialog())->focusWidget(), NameBox());
        KeyDown(Dialog(), Qt::Key_Escape);
        break;
      case Leave::kEscapeOnWindow:
        // Takes the focus away from the name box, so that Escape reaches the window itself rather
        // than passing through the line edit.
        WidgetOf(Dialog())->setFocus();
        QTest::keyClick(WidgetOf(Dialog()), Qt::Key_Escape);
        break;
      case Leave::kCancelButton:
        ClickAt(kCancelX, kButtonY);
        break;
    }
  }));
  EXPECT_EQ(FileBytes(test.GpIni()), ini);
  EXPECT_EQ(test.state.gGroupNames[5], "五");
  EXPECT_TRUE(CellIs(5, kRed));
  EXPECT_TRUE(test.dialogs.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(, LeaveTest,
                         ::testing::Values(Leave::kEscapeInNameBox, Leave::kEscapeOnWindow,
                                           Leave::kCancelButton));

// The parameter is the name typed: a text takes the storing path and an empty one the deleting
// path, and both must cope with the refused write.
class FailingWriteTest : public StoreGroupTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingWriteTest, ShowsOneMessageAndStillClosesAndRedraws) {
  const QByteArray ini = IniLines({"[Gp5]", "GpName=五", "IconName=/icons/a.ico", "IconNo=0"});
  StartBar(ini);
  // Covers the 16 by 16 pixels of cell 5, which starts at 5 * 18 - 16 = 74. The cell is red from
  // StartBar on, so without the purple the case with a new name would pass even if nothing were
  // redrawn.
  bar->Window().Canvas().FilledBox(74, 2, 89, 17, kPurple);
  // Comes after StartBar, which still has to write the profile.
  QFile::setPermissions(test.GpIni(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  OpenOn(5);
  const QString name = QString::fromUtf8(GetParam());
  EXPECT_TRUE(Run([&] {
    TypeName(name);
    ClickAt(kStoreX, kButtonY);
  }));
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains(test.GpIni()));
  // The file keeps its old bytes while the state and the bar go on with the new name, so after a
  // failed write the two differ on purpose.
  EXPECT_EQ(FileBytes(test.GpIni()), ini);
  EXPECT_EQ(test.state.gGroupNames[5], name);
  EXPECT_TRUE(CellIs(5, name.isEmpty() ? kFaceGrey : kRed));
}

INSTANTIATE_TEST_SUITE_P(, FailingWriteTest, ::testing::Values("新しい名前", ""));

}  // namespace
}  // namespace qx::test
