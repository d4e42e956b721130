// The page list: its place and face, the screens, the jump and closing.
#include <QWidget>

#include "page_list_fixture.h"
#include "platform/cp932.h"
#include "platform/qt/qt_surface.h"

namespace qx::test {
namespace {

// Pg.INI naming every page 1 to 100 "P" and its number.
QByteArray AllPagesNamed() {
  QByteArray bytes;
  for (int p = 1; p <= 100; ++p) {
    bytes += "[Pg" + QByteArray::number(p) + "]\r\nName=P" + QByteArray::number(p) + "\r\n";
  }
  return bytes;
}

// The number text as a row draws it on a face of its own: white, then black
// one pixel lower right, in the list's 10-point font.
std::vector<Colour> NumberPixels(const QString& number) {
  QtSurface face(40, 20, kFaceGrey);
  face.SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, false, false, 128});
  face.SetTextColour(kWhite);
  face.TextOut(8, 2, number, 2);
  face.SetTextColour(kBlack);
  face.TextOut(9, 3, number, 2);
  std::vector<Colour> pixels;
  for (int y = 2; y <= 16; ++y) {
    for (int x = 8; x <= 22; ++x) pixels.push_back(face.Pixel(x, y));
  }
  return pixels;
}

// A name as a row draws it, embossed in white and dark blue, on a face of
// its own the size of the row's name field.
std::vector<Colour> NamePixels(const QString& name) {
  QtSurface face(200, 15, kFaceGrey);
  face.SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, false, false, 128});
  face.SetTextColour(kWhite);
  face.TextOut(0, 0, name, Cp932ByteCount(name));
  face.SetTextColour(kDarkBlue);
  face.TextOut(1, 1, name, Cp932ByteCount(name));
  std::vector<Colour> pixels;
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 200; ++x) pixels.push_back(face.Pixel(x, y));
  }
  return pixels;
}

using FrmPageTest = PageListTest;

// Names that code page 932 cannot hold are drawn as they are stored, not
// with a "?" for each character the code page lacks.
TEST_F(FrmPageTest, NamesOutsideTheCodePageAreDrawnAsStored) {
  const char* names[] = {"Café", "𠮷野家", "絵文字😀"};
  QByteArray pgIni = "\xEF\xBB\xBF";
  for (int p = 1; p <= 3; ++p) {
    pgIni += "[Pg" + QByteArray::number(p) + "]\r\nName=" + names[p - 1] + "\r\n";
  }
  WritePgIni(pgIni);
  Run([&] {
    for (int row = 1; row <= 3; ++row) {
      const QString name = QString::fromUtf8(names[row - 1]);
      QString withMarks = name;
      withMarks.replace(QString::fromUtf8("é"), "?").replace(QString::fromUtf8("𠮷"), "?");
      withMarks.replace(QString::fromUtf8("😀"), "?");
      EXPECT_EQ(list->RowName(row), name);
      const int y = RowY(row) - 7;
      const std::vector<Colour> drawn = Pixels(30, y, 229, y + 14);
      EXPECT_EQ(drawn, NamePixels(name)) << names[row - 1];
      EXPECT_NE(drawn, NamePixels(withMarks)) << names[row - 1];
    }
  });
}

TEST_F(FrmPageTest, OpensUnderTheRightEndOfTheBarWithItsFrame) {
  Run([&] {
    const QRect placed = WidgetOf(List())->geometry();
    EXPECT_EQ(placed, QRect(196 + 632 - 239, 20, 239, 267));
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(238, 266), kBlack);
    EXPECT_EQ(At(1, 264), kWhite);
    EXPECT_EQ(At(237, 2), kShadow);
    EXPECT_EQ(At(120, 265), kShadow);
    EXPECT_EQ(At(15, 8), kDarkBlue);   // the top of the upward triangle
    EXPECT_EQ(At(15, 19), kDarkBlue);  // the point of the downward one
    EXPECT_EQ(At(28, 26), kBlack);     // row 1's name field
    EXPECT_EQ(At(230, 43), kWhite);
    EXPECT_EQ(At(6, 216), kFaceGrey);  // no "登" while nothing is edited
    EXPECT_FALSE(list->Txt().IsVisible());
  });
}

TEST_F(FrmPageTest, TenScreensOfTenPagesEndingWithPage100) {
  WritePgIni(AllPagesNamed());
  Run([&] {
    EXPECT_EQ(list->ScreenShown(), 1);
    ClickAt(kUpX, kUpY);  // already on the first screen
    EXPECT_EQ(list->ScreenShown(), 1);
    EXPECT_EQ(list->RowName(1), "P1");
    EXPECT_EQ(list->RowName(10), "P10");
    EXPECT_EQ(Pixels(8, RowY(10) - 7, 22, RowY(10) + 7), NumberPixels("10"));
    ClickAt(kDownX, kDownY);
    EXPECT_EQ(list->RowName(1), "P11");
    GoToScreen(10);
    ClickAt(kDownX, kDownY);  // already on the last screen
    EXPECT_EQ(list->ScreenShown(), 10);
    EXPECT_EQ(list->RowName(9), "P99");
    EXPECT_EQ(list->RowName(10), "P100");
    EXPECT_EQ(Pixels(8, RowY(9) - 7, 22, RowY(9) + 7), NumberPixels("99"));
    EXPECT_EQ(Pixels(8, RowY(10) - 7, 22, RowY(10) + 7), NumberPixels("00"));
    ClickAt(kUpX, kUpY);
    EXPECT_EQ(list->RowName(1), "P81");
  });
  // A new opening starts on the first screen again.
  Run([&] { EXPECT_EQ(list->RowName(1), "P1"); });
}

TEST_F(FrmPageTest, ALeftClickOnARowJumpsToItsPageAndCloses) {
  struct Case {
    int screen, row, page;
  };
  for (const Case c : {Case{4, 3, 33}, Case{10, 10, 100}, Case{1, 1, 1}}) {
    test.state.gPage = 7;
    EXPECT_TRUE(Run([&] {
      GoToScreen(c.screen);
      ClickRow(c.row);
    }));
    EXPECT_EQ(test.state.gPage, c.page);
  }
}

TEST_F(FrmPageTest, PressesThatRunNothing) {
  EXPECT_FALSE(Run([&] {
    Press(List(), kNameX, RowY(3));  // a name field is no button
    EXPECT_EQ(list->Pressed(), 0);
    Release(List(), kNameX, RowY(3));
    Press(List(), kNumberX, RowY(2));
    EXPECT_EQ(At(7, RowY(2) - 8), kShadow);
    Release(List(), kNumberX, RowY(4));  // released on another row
    EXPECT_EQ(At(7, RowY(2) - 8), kWhite);
    ClickAt(kStoreX, kStoreY);  // the blank place of "登"
    EXPECT_EQ(list->Pressed(), 0);
    EXPECT_EQ(At(7, 217), kFaceGrey);
  }));
  EXPECT_EQ(test.state.gPage, 1);
}

TEST_F(FrmPageTest, CloseButtonAndEscapeCloseWithoutAJump) {
  test.state.gPage = 5;
  EXPECT_TRUE(Run([&] { ClickAt(kCloseX, kCloseY); }));
  EXPECT_TRUE(Run([&] { KeyDown(List(), Qt::Key_Escape); }));
  EXPECT_EQ(test.state.gPage, 5);
}

// Opening from the bar's page number, as a user does.
class BarOpensPageListTest : public PageListTest {
 protected:
  // Left-clicks the bar's page number and clicks at the points of the list
  // that opens; true when a list opened.
  bool ClickThroughList(const std::vector<QPoint>& clicks) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->size() != QSize(239, 267)) continue;
        poll.stop();
        seen = true;
        for (const QPoint& at : clicks) QTest::mouseClick(w, Qt::LeftButton, {}, at);
        if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
        return;
      }
    });
    poll.start();
    Click(bar->Window(), 549, 9);
    return seen;
  }
};

TEST_F(BarOpensPageListTest, AJumpShowsThePageOnTheBar) {
  WriteFileBytes(test.GpIni(), IniLines({"[Gp961]", "GpName=x"}));
  const QPoint down(kDownX, kDownY);
  EXPECT_TRUE(ClickThroughList({down, down, down, QPoint(kNumberX, RowY(3))}));
  EXPECT_EQ(test.state.gPage, 33);
  EXPECT_EQ(test.state.gGroupNames[1], "x");
  EXPECT_EQ(test.state.gGroupHit, 0);
}

TEST_F(BarOpensPageListTest, NoJumpTheSamePageOrPage100RedrawNothing) {
  const QPoint down(kDownX, kDownY);
  const std::vector<std::vector<QPoint>> ways = {
      {},                           // closed by Escape
      {QPoint(kCloseX, kCloseY)},   // "×"
      {QPoint(kNumberX, RowY(1))},  // the page shown
      {down, down, down, down, down, down, down, down, down, QPoint(kNumberX, RowY(10))},
  };
  for (const auto& clicks : ways) {
    // A mark on a cell that a page load would paint over.
    bar->Window().Canvas().FilledBox(2, 2, 17, 17, kPurple);
    EXPECT_TRUE(ClickThroughList(clicks));
    EXPECT_EQ(test.state.gPage, 1);
    EXPECT_EQ(bar->Window().Canvas().Pixel(9, 9), kPurple);
  }
  Click(bar->Window(), 603, 14);  // the next page still follows page 1
  EXPECT_EQ(test.state.gPage, 2);
}

}  // namespace
}  // namespace qx::test
