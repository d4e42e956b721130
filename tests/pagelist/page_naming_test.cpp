// Naming pages in the editor under the rows: what reaches Pg.INI and what
// the list shows.
#include <QFile>

#include "page_list_fixture.h"

namespace qx::test {
namespace {

// Names pages through the page list's editor and checks the row, the editor and the bytes of
// Pg.INI afterwards. A right or middle click on a row's number button opens the editor on that
// row, TypeName replaces its text, and Enter or the button below the rows stores it and closes the
// editor. Until then the rows and arrows do not respond. Most outcomes are compared with the whole
// file, so the sections of other pages must come through unchanged, and a further Run often shows
// what a new list makes of the file.
constexpr Colour kRed = 0x0000FF;
constexpr Colour kMagenta = 0xFF00FF;

class PageNamingTest : public PageListTest {
 protected:
  // The top left corner of row r's number button's hit rectangle.
  static int HitTop(int row) { return 18 * row + 9; }
  // One matching pixel is enough, because the exact shape of drawn text depends on the font. Both
  // corners are included.
  bool HasColour(int left, int top, int right, int bottom, Colour colour) {
    for (const Colour c : Pixels(left, top, right, bottom)) {
      if (c == colour) return true;
    }
    return false;
  }
};

TEST_F(PageNamingTest, AnotherButtonOpensTheEditorOnTheRowsName) {
  // Page 13 is row 3 of the second screen, 10 + 3, which the one arrow click reaches.
  WritePgIni(IniLines({"[Pg13]", "Name=十三"}));
  Run([&] {
    ClickAt(kDownX, kDownY);
    ClickRow(3, Qt::RightButton);
    EXPECT_EQ(list->EditRow(), 3);
    EXPECT_TRUE(list->Txt().IsVisible());
    EXPECT_EQ(list->Txt().Text(), "十三");
    // HitTop(3) is 18 * 3 + 9 = 63, so the two red corners are (7, 63) and (23, 79), with the
    // button's centre, (15, 71), midway between them.
    EXPECT_EQ(At(7, HitTop(3)), kRed);
    EXPECT_EQ(At(23, HitTop(3) + 16), kRed);
    EXPECT_EQ(At(6, 216), kBlack);  // "登"
    EXPECT_TRUE(HasColour(7, 217, 23, 233, kMagenta));
    // Opening the editor does not move the keyboard into it; tests that send keys through the
    // window click into the editor first.
    EXPECT_FALSE(Editor()->hasFocus());
  });
}

// The two ways to store a name. Each ConfirmTest test runs once with either.
enum class Confirm { kEnter, kStoreButton };

class ConfirmTest : public PageNamingTest, public ::testing::WithParamInterface<Confirm> {
 protected:
  void ConfirmEdit() {
    if (GetParam() == Confirm::kEnter) {
      QTest::mouseClick(Editor(), Qt::LeftButton);
      KeyDown(List(), Qt::Key_Return);
    } else {
      ClickAt(kStoreX, kStoreY);
    }
  }
};

TEST_P(ConfirmTest, StoresTheNameAndClosesTheEditor) {
  const QByteArray others = IniLines({"[Pg1]", "Name=一"});
  WritePgIni(others);
  EXPECT_TRUE(Run([&] {
    // Row 3 of screen 4 is page 3 * 10 + 3 = 33, the section expected in the file below.
    GoToScreen(4);
    // The hit rectangle and one pixel more on each side, 6 to 24 across and 62 to 80 down, so that
    // the button's border is compared too.
    const auto numberButton = [&] { return Pixels(6, HitTop(3) - 1, 24, HitTop(3) + 17); };
    const std::vector<Colour> before = numberButton();
    ClickRow(3, Qt::MiddleButton);
    TypeName("ページ名");
    ConfirmEdit();
    EXPECT_FALSE(list->Txt().IsVisible());
    // The number button looks as it did before the edit, red corners gone.
    EXPECT_EQ(numberButton(), before);
    EXPECT_FALSE(HasColour(6, HitTop(3) - 1, 24, HitTop(3) + 17, kRed));
    EXPECT_EQ(list->RowName(3), "ページ名");
    EXPECT_EQ(Editor()->text(), "ページ名");  // Enter typed nothing
    EXPECT_EQ(At(7, HitTop(3)), kWhite);      // raised again
    EXPECT_EQ(At(6, 216), kFaceGrey);
    EXPECT_TRUE(HasColour(30, RowY(3) - 7, 229, RowY(3) + 7, kDarkBlue));
    // The rows work again, and so does Escape on the window.
    ClickAt(kDownX, kDownY);
    EXPECT_EQ(list->ScreenShown(), 5);
    KeyDown(List(), Qt::Key_Escape);
  }));
  // A page without a section gets one at the end, and the bytes before it stay as they were.
  EXPECT_EQ(FileBytes(test.PgIni()), others + IniLines({"[Pg33]", "Name=ページ名"}));
  EXPECT_TRUE(test.dialogs.messages.empty());
  Run([&] {
    GoToScreen(4);
    EXPECT_EQ(list->RowName(3), "ページ名");
  });
}

TEST_P(ConfirmTest, AnEmptyNameRemovesThePagesSection) {
  const QByteArray before = IniLines({"[Pg1]", "Name=一"});
  const QByteArray after = IniLines({"[Pg3]", "Name=三"});
  // The section to go stands between two others, so the result shows that neither neighbour is
  // touched and no blank line remains.
  WritePgIni(before + IniLines({"[Pg2]", "Name=二"}) + after);
  Run([&] {
    ClickRow(2, Qt::RightButton);
    TypeName("");
    ConfirmEdit();
    EXPECT_FALSE(HasColour(30, RowY(2) - 7, 229, RowY(2) + 7, kDarkBlue));
  });
  EXPECT_EQ(FileBytes(test.PgIni()), before + after);
  Run([&] { EXPECT_TRUE(list->RowName(2).isEmpty()); });
}

// With the first argument empty the test names have no prefix; those ending in /0 confirm by
// Enter, those in /1 by the button.
INSTANTIATE_TEST_SUITE_P(, ConfirmTest, ::testing::Values(Confirm::kEnter, Confirm::kStoreButton));

TEST_F(PageNamingTest, Page100IsNamedLikeAnyOther) {
  Run([&] {
    // The last row of the tenth screen: 9 * 10 + 10 = 100.
    GoToScreen(10);
    ClickRow(10, Qt::RightButton);
    TypeName("百");
    // Qt::Key_Enter is the key on the numeric keypad; the other tests send Key_Return.
    QTest::keyClick(Editor(), Qt::Key_Enter);
  });
  EXPECT_EQ(FileBytes(test.PgIni()), IniLines({"[Pg100]", "Name=百"}));
}

TEST_F(PageNamingTest, WhileEditingRowsAndArrowsDoNotPressButTheRestWorks) {
  const QByteArray ini = IniLines({"[Pg2]", "Name=二"});
  WritePgIni(ini);
  EXPECT_TRUE(Run([&] {
    ClickRow(2, Qt::RightButton);
    TypeName("変更");
    // Taken with the edit open, so the red corners of row 2 belong to the expected picture.
    const auto rows = Pixels(6, 26, 24, 206);
    // Pressed without a release, so that a row reacting to the press alone would show in Pressed()
    // and in the pixels.
    Press(List(), kNumberX, RowY(5), Qt::RightButton);
    EXPECT_EQ(list->Pressed(), 0);
    EXPECT_EQ(Pixels(6, 26, 24, 206), rows);
    Release(List(), kNumberX, RowY(5), Qt::RightButton);
    ClickAt(kDownX, kDownY);
    ClickRow(4);
    EXPECT_EQ(list->ScreenShown(), 1);
    EXPECT_EQ(list->EditRow(), 2);
    EXPECT_EQ(At(7, HitTop(2)), kRed);
    EXPECT_EQ(test.state.gPage, 1);
    // Escape typed into the editor does nothing.
    QTest::mouseClick(Editor(), Qt::LeftButton);
    ASSERT_EQ(WidgetOf(List())->focusWidget(), Editor());
    KeyDown(List(), Qt::Key_Escape);
    EXPECT_TRUE(List().IsLoaded());
    // The panels and the help stay usable and the edit stays open.
    ClickAt(kOperationsX, kBottomY);
    EXPECT_EQ(WidgetOf(List())->height(), 338);
    ClickAt(kHelpX, kBottomY);
    EXPECT_EQ(test.desktop.helpShown.size(), 1u);
    EXPECT_TRUE(list->Txt().IsVisible());
    EXPECT_EQ(list->Txt().Text(), "変更");
    ClickAt(kCloseX, kCloseY);  // closing drops the edit
  }));
  EXPECT_EQ(FileBytes(test.PgIni()), ini);
  Run([&] { EXPECT_EQ(list->RowName(2), "二"); });
}

// A name still being converted by the input method is stored as shown, not
// taken for an empty one that would remove the page's name.
TEST_F(PageNamingTest, ANameStillBeingConvertedIsStoredAsShown) {
  WritePgIni(IniLines({"[Pg4]", "Name=四"}));
  Run([&] {
    ClickRow(4, Qt::RightButton);
    // Clears the committed text first, so that the text under conversion is all the editor shows.
    TypeName("");
    // This event carries preedit text and no commit string. QLineEdit::text() leaves preedit text
    // out and would give an empty name here.
    QInputMethodEvent converting(QStringLiteral("ゲーム"), {});
    QApplication::sendEvent(Editor(), &converting);
    ClickAt(kStoreX, kStoreY);
    EXPECT_EQ(list->RowName(4), "ゲーム");
  });
  EXPECT_EQ(FileBytes(test.PgIni()), IniLines({"[Pg4]", "Name=ゲーム"}));
}

TEST_F(PageNamingTest, ANameOutsideCp932IsKeptInUtf8) {
  WritePgIni(IniLines({"[Pg1]", "Name=一"}));
  Run([&] {
    ClickRow(2, Qt::RightButton);
    TypeName("한글 ✓");
    ClickAt(kStoreX, kStoreY);
  });
  const QByteArray bytes = FileBytes(test.PgIni());
  // One name outside code page 932 moves the whole file to UTF-8 with a byte order mark; the older
  // name has to be converted with it, or the file would mix two encodings.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.contains(QStringLiteral("Name=한글 ✓\r\n").toUtf8()));
  EXPECT_TRUE(bytes.contains(QStringLiteral("Name=一\r\n").toUtf8()));
  // A question mark is the usual replacement for characters that a code page lacks.
  EXPECT_FALSE(bytes.contains('?'));
  Run([&] { EXPECT_EQ(list->RowName(2), "한글 ✓"); });
}

TEST_F(PageNamingTest, ANameWiderThanItsFieldRunsOverItsEdge) {
  WritePgIni(IniLines({"[Pg1]", "Name=とても長いページの名前がここまで続きます"}));
  Run([&] {
    // The other tests look for names in columns 30 to 229. Blue from 232 on shows that the text is
    // not cut off there, while the window keeps its width of 239.
    EXPECT_TRUE(HasColour(232, RowY(1) - 7, 237, RowY(1) + 7, kDarkBlue));
    EXPECT_EQ(WidgetOf(List())->width(), 239);
  });
}

TEST_F(PageNamingTest, AFailedWriteIsToldOnceAndTheRowShowsTheName) {
  const QByteArray ini = IniLines({"[Pg1]", "Name=一"});
  WritePgIni(ini);
  QFile::setPermissions(test.PgIni(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  // The two names take both ways of changing the file: replacing a name and removing a section.
  for (const char* name : {"新しい", ""}) {
    test.dialogs.messages.clear();
    Run([&] {
      ClickRow(1, Qt::RightButton);
      TypeName(QString::fromUtf8(name));
      QTest::keyClick(Editor(), Qt::Key_Return);
      // After a failed write the row shows what was typed, although the file still holds the old
      // name; the next pass opens a new list.
      EXPECT_EQ(list->RowName(1), QString::fromUtf8(name));
      EXPECT_FALSE(list->Txt().IsVisible());
    });
    ASSERT_EQ(test.dialogs.messages.size(), 1u);
    EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
    EXPECT_EQ(test.dialogs.messages[0].title, kMessageTitle);
    EXPECT_TRUE(test.dialogs.messages[0].text.contains(test.PgIni()));
    EXPECT_EQ(FileBytes(test.PgIni()), ini);
  }
}

// A name the profile refuses (a line break, more than a read gives back)
// is told, and the row shows the name the file still holds.
TEST_F(PageNamingTest, ARefusedNameLeavesTheStoredOneOnTheRow) {
  const QByteArray ini = IniLines({"[Pg1]", "Name=一"});
  WritePgIni(ini);
  for (const QString& name : {QStringLiteral("二\n行"), QString(4096, u'x')}) {
    test.dialogs.messages.clear();
    Run([&] {
      ClickRow(1, Qt::RightButton);
      list->Txt().SetText(name);
      QTest::keyClick(Editor(), Qt::Key_Return);
      // Unlike after a failed write, the row goes back to the stored name.
      EXPECT_EQ(list->RowName(1), "一");
    });
    ASSERT_EQ(test.dialogs.messages.size(), 1u);
    EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
    EXPECT_EQ(FileBytes(test.PgIni()), ini);
  }
}

}  // namespace
}  // namespace qx::test
