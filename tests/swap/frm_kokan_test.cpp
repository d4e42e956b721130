// The swap dialog's face, its fields, keys and buttons.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "swap_fixture.h"

namespace qx::test {
namespace {

int CountColour(const Surface& surface, int left, int top, int right, int bottom, Colour colour) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += surface.Pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

const QByteArray kTwoGroups = IniLines({"[Gp1]", "GpName=一", "[Gp2]", "GpName=二"});
const QByteArray kSwapped = IniLines({"[Gp1]", "GpName=二", "[Gp2]", "GpName=一"});

using FrmKokanTest = SwapTest;

TEST_F(FrmKokanTest, HangsUnderTheRightEndOfTheBarWithFrameTextsFieldsAndButtons) {
  StartBar();
  Run([&] {
    const QWidget* window = WidgetOf(Dialog());
    // The bar is centred on the 1024-pixel screen: 196 to 827.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(196 + 632 - 195, 20));
    EXPECT_EQ(window->size(), QSize(195, 98));
    const Surface& face = Dialog().Canvas();
    ASSERT_EQ(face.Width(), 195);
    ASSERT_EQ(face.Height(), 98);

    // Black outline, white top and left, grey right and bottom.
    EXPECT_EQ(face.Pixel(0, 0), kBlack);
    EXPECT_EQ(face.Pixel(194, 97), kBlack);
    EXPECT_EQ(face.Pixel(1, 1), kWhite);
    EXPECT_EQ(face.Pixel(1, 95), kWhite);
    EXPECT_EQ(face.Pixel(192, 1), kWhite);
    EXPECT_EQ(face.Pixel(193, 96), kShadow);
    EXPECT_EQ(face.Pixel(193, 2), kShadow);
    EXPECT_EQ(face.Pixel(2, 96), kShadow);
    EXPECT_EQ(face.Pixel(1, 96), kFaceGrey);  // no line reaches its second point

    // The sentence in black around the fields, the note in purple below.
    EXPECT_GT(CountColour(face, 9, 13, 67, 28, kBlack), 20);
    EXPECT_GT(CountColour(face, 160, 35, 190, 50, kBlack), 10);
    EXPECT_GT(CountColour(face, 18, 62, 190, 90, kPurple), 100);
    EXPECT_GT(CountColour(face, 17, 61, 190, 90, kWhite), 100);
    EXPECT_EQ(CountColour(face, 2, 2, 192, 95, kDarkBlue),
              CountColour(face, 123, 31, 158, 50, kDarkBlue));

    // "交換" in dark blue and "×" in black, each inside its black outline.
    EXPECT_EQ(face.Pixel(122, 30), kBlack);
    EXPECT_EQ(face.Pixel(159, 51), kBlack);
    EXPECT_GT(CountColour(face, 123, 31, 158, 50, kDarkBlue), 10);
    EXPECT_EQ(face.Pixel(175, 6), kBlack);
    EXPECT_EQ(face.Pixel(187, 18), kBlack);
    EXPECT_GT(CountColour(face, 177, 8, 185, 16, kBlack), 3);

    const QLineEdit* first = Field(1);
    const QLineEdit* second = Field(2);
    EXPECT_EQ(first->geometry(), QRect(68, 8, 37, 19));
    EXPECT_EQ(second->geometry(), QRect(68, 30, 37, 19));
    for (const QLineEdit* field : {first, second}) {
      EXPECT_TRUE(field->text().isEmpty());
      EXPECT_EQ(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
      EXPECT_EQ(field->font().family(), "ＭＳ ゴシック");
    }
    EXPECT_EQ(window->focusWidget(), first);
  });
}

TEST_F(FrmKokanTest, FieldsTakeDigitsAndBackspaceOnly) {
  StartBar();
  Run([&] {
    QTest::keyClicks(Field(1), "1a-+ .2");
    EXPECT_EQ(Field(1)->text(), "12");
    QTest::keyClick(Field(1), Qt::Key_Backspace);
    EXPECT_EQ(Field(1)->text(), "1");
    QTest::keyClicks(Field(2), "123456");
    EXPECT_EQ(Field(2)->text(), "1234");

    // A paste that is not a number changes nothing; digits may be pasted.
    QApplication::clipboard()->setText(QStringLiteral("7x"));
    QTest::keyClick(Field(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Field(1)->text(), "1");
    QApplication::clipboard()->setText(QStringLiteral("37"));
    QTest::keyClick(Field(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Field(1)->text(), "137");

    // A paste that does not fit is refused whole, never cut to fit.
    const struct {
      const char* before;
      const char* pasted;
      const char* after;
    } pastes[] = {{"", "123456", ""},
                  {"", "12345", ""},
                  {"12", "345", "12"},
                  {"12", "34", "1234"},
                  {"", "4x", ""}};
    for (const auto& p : pastes) {
      Field(2)->setText(QString::fromUtf8(p.before));
      QApplication::clipboard()->setText(QString::fromUtf8(p.pasted));
      QTest::keyClick(Field(2), Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(Field(2)->text(), p.after) << p.before << " + " << p.pasted;
    }
    // The menu's paste and the middle button take the same way into the field.
    Field(2)->setText(QString());
    QApplication::clipboard()->setText(QStringLiteral("98765"));
    Field(2)->paste();
    EXPECT_EQ(Field(2)->text(), "");
  });
}

TEST_F(FrmKokanTest, EnterMovesOnThenSwapsAndRefusedSwapsLeaveTheDialogAsItWas) {
  StartBar(kTwoGroups);
  Run([&] {
    QTest::keyClick(Field(1), Qt::Key_Return);
    EXPECT_EQ(WidgetOf(Dialog())->focusWidget(), Field(2));
    EXPECT_TRUE(Dialog().IsLoaded());

    // Either field empty or zero: nothing happens.
    for (const auto& [first, second] :
         {std::pair{"", "2"}, std::pair{"1", ""}, std::pair{"0", "2"}, std::pair{"1", "0000"}}) {
      Field(1)->setText(first);
      Field(2)->setText(second);
      QTest::keyClick(Field(2), Qt::Key_Return);
      EXPECT_TRUE(Dialog().IsLoaded()) << first << " " << second;
      EXPECT_EQ(Field(1)->text(), first);
      EXPECT_EQ(Field(2)->text(), second);
      ClickSwap();
      EXPECT_TRUE(Dialog().IsLoaded());
    }
    EXPECT_EQ(GpIni(), kTwoGroups);

    Field(1)->setText("1");
    Field(2)->setText("2");
    QTest::keyClick(Field(2), Qt::Key_Return);
    EXPECT_FALSE(Dialog().IsLoaded());
  });
  EXPECT_EQ(GpIni(), kSwapped);
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(FrmKokanTest, EscapeClosesFromEitherField) {
  StartBar(kTwoGroups);
  for (int field : {1, 2}) {
    dialog = std::make_unique<FrmKokan>(test.platform, test.state, bar->Window());
    EXPECT_TRUE(Run([&] {
      Type("1", "2");
      QTest::keyClick(Field(field), Qt::Key_Escape);
    })) << field;
  }
  EXPECT_EQ(GpIni(), kTwoGroups);
}

TEST_F(FrmKokanTest, ButtonsActOnlyWhenReleasedWhereTheyWerePressed) {
  StartBar(kTwoGroups);
  Run([&] {
    Type("1", "2");
    // Pressed on "交換", released on the panel: it pops back up, nothing else.
    Press(Dialog(), kSwapX, kSwapY);
    EXPECT_EQ(Dialog().Canvas().Pixel(123, 31), kShadow);
    Release(Dialog(), kPlainX, kPlainY);
    EXPECT_EQ(Dialog().Canvas().Pixel(123, 31), kWhite);
    // Pressed on the panel, released on a button.
    Press(Dialog(), kPlainX, kPlainY);
    Release(Dialog(), kSwapX, kSwapY);
    Press(Dialog(), kPlainX, kPlainY);
    Release(Dialog(), kCloseX, kCloseY);
    // Pressed on one button, released on the other.
    Press(Dialog(), kCloseX, kCloseY);
    Release(Dialog(), kSwapX, kSwapY);
    EXPECT_TRUE(Dialog().IsLoaded());
  });
  EXPECT_EQ(GpIni(), kTwoGroups);
}

TEST_F(FrmKokanTest, EitherMouseButtonSwapsOrCloses) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    StartBar(kTwoGroups);
    EXPECT_TRUE(Run([&] {
      Type("1", "2");
      ClickSwap(button);
    }));
    EXPECT_EQ(GpIni(), kSwapped) << button;

    dialog = std::make_unique<FrmKokan>(test.platform, test.state, bar->Window());
    EXPECT_TRUE(Run([&] {
      Type("1", "2");
      Click(Dialog(), kCloseX, kCloseY, button);
    }));
    EXPECT_EQ(GpIni(), kSwapped) << button;
  }
}

TEST_F(FrmKokanTest, TheBarOpensItWithARightClickOnThePageNumber) {
  StartBar(kTwoGroups);
  bool opened = false;
  OnModalWindow([&](QWidget* window) {
    opened = window->size() == QSize(195, 98);
    const auto fields = window->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    QTest::keyClicks(fields[0], "2");
    QTest::keyClick(fields[0], Qt::Key_Return);  // on to the second field
    QTest::keyClicks(fields[1], "1");
    QTest::keyClick(fields[1], Qt::Key_Return);
  });
  Click(bar->Window(), 18 * 31 - 8, 9, Qt::RightButton);
  EXPECT_TRUE(opened);
  EXPECT_EQ(GpIni(), kSwapped);
}

}  // namespace
}  // namespace qx::test
