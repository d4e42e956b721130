#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "bar_fixture.h"
#include "platform/cp932.h"

namespace qx::test {
namespace {

constexpr int kBarLeft = 196;  // (1024 - 632) / 2

class BarTipsTest : public BarTest {
 protected:
  void StartWithGroups() {
    StartBar(IniLines({"[Gp1]", "GpName=one", "[Gp2]", "GpName=two", "[Gp5]", "GpName=メモ",
                       "[Gp30]", "GpName=last"}));
  }
  ButtonTip& Tip() { return bar->Tip(); }
  // The text the tip shows, empty while it is closed.
  QString Shown() {
    if (!Tip().IsOpen() || !Tip().Window()->IsVisible()) return {};
    return Tip().Written().join(QStringLiteral("|"));
  }
  QRect TipPixels() { return WidgetOf(*Tip().Window())->geometry(); }
  void TickWithPointerAt(int x, int y) {
    test.screen.cursor = {x, y};
    bar->Tick();
  }
};

TEST_F(BarTipsTest, EachPlaceOfTheBarShowsItsText) {
  StartWithGroups();
  const QString lf = QStringLiteral("\n");
  struct Case {
    int x, y;
    QString text;
    int tipArea;
  };
  const Case cases[] = {
      {0, 5, "one", 1},
      {17, 5, "one", 1},
      {18, 5, "two", 2},  // still cell 1's pixel, but the second tip area
      {80, 5, QStringLiteral("メモ"), 5},
      {530, 5, "last", 30},
      {545, 5,
       QStringLiteral("左ｸﾘｯｸ:ﾍﾟｰｼﾞ登録･ｼﾞｬﾝﾌﾟ") + lf + QStringLiteral("右ｸﾘｯｸ:ｸﾞﾙｰﾌﾟ位置移動"),
       31},
      {565, 5, QStringLiteral("95標準ﾂｰﾙ"), 32},
      {585, 5, QStringLiteral("左ｸﾘｯｸ:ｴｸｽﾌﾟﾛｰﾗ") + lf + QStringLiteral("右ｸﾘｯｸ:専用ﾌｧｲﾗ"), 33},
      {600, 3, QStringLiteral("ページ切替"), 34},
      {600, 15, QStringLiteral("ページ切替"), 34},
      {620, 10, QStringLiteral("左ｸﾘｯｸ:ＱＸ終了") + lf + QStringLiteral("右ｸﾘｯｸ:Windows終了画面"),
       35},
      {620, 11,
       QStringLiteral("左ｸﾘｯｸ:常に手前表示切替") + lf +
           QStringLiteral("右ｸﾘｯｸ:左端で(非)表示OnOff"),
       350},
  };
  for (const Case& c : cases) {
    MoveOver(Window(), 300, 5);  // an empty cell between the cases
    MoveOver(Window(), c.x, c.y);
    EXPECT_EQ(Shown(), c.text) << "x " << c.x << " y " << c.y;
    EXPECT_EQ(test.state.gTipArea, c.tipArea) << "x " << c.x;
  }
}

TEST_F(BarTipsTest, TwoLineTipsAreTheDescribedBytes) {
  StartBar();
  MoveOver(Window(), 620, 15);
  EXPECT_EQ(
      ToCp932(Tip().Written().value(0)),
      QByteArray("\x8D\xB6\xB8\xD8\xAF\xB8\x3A\x8F\xED\x82\xC9\x8E\xE8\x91\x4F\x95\x5C\x8E\xA6"
                 "\x90\xD8\x91\xD6\x0A\x89\x45\xB8\xD8\xAF\xB8\x3A\x8D\xB6\x92\x5B\x82\xC5\x28"
                 "\x94\xF1\x29\x95\x5C\x8E\xA6\x4F\x6E\x4F\x66\x66"));
  MoveOver(Window(), 545, 15);
  EXPECT_EQ(
      ToCp932(Tip().Written().value(0)),
      QByteArray("\x8D\xB6\xB8\xD8\xAF\xB8\x3A\xCD\xDF\xB0\xBC\xDE\x93\x6F\x98\x5E\xA5\xBC\xDE"
                 "\xAC\xDD\xCC\xDF\x0A\x89\x45\xB8\xD8\xAF\xB8\x3A\xB8\xDE\xD9\xB0\xCC\xDF\x88"
                 "\xCA\x92\x75\x88\xDA\x93\xAE"));
}

TEST_F(BarTipsTest, TipIsThreePixelsLargerThanItsTextAndHangsTenBelowTheMiddleOfItsCell) {
  StartWithGroups();
  MoveOver(Window(), 80, 5);
  const QString name = QStringLiteral("メモ");
  const QRect tip = TipPixels();
  EXPECT_EQ(tip.left(), kBarLeft + 18 * 5 - 9);
  EXPECT_EQ(tip.top(), 30);
  EXPECT_EQ(tip.width(), Tip().TextWidth(name) + 3);
  EXPECT_EQ(tip.height(), Tip().TextHeight(name) + 3);
  Form& window = *Tip().Window();
  EXPECT_EQ(window.Width(), tip.width() * 15);  // measured in twips
  EXPECT_EQ(PixelAt(window, 0, 0), kBlack);     // the thin frame
  EXPECT_EQ(PixelAt(window, tip.width() - 1, tip.height() - 1), kBlack);
  EXPECT_EQ(PixelAt(window, tip.width() - 2, tip.height() - 2), kTipYellow);

  const QString two = QStringLiteral("左ｸﾘｯｸ:ｴｸｽﾌﾟﾛｰﾗ\n右ｸﾘｯｸ:専用ﾌｧｲﾗ");
  MoveOver(Window(), 585, 5);
  EXPECT_EQ(TipPixels().height(), Tip().TextHeight(two) + 3);
  EXPECT_EQ(Tip().TextHeight(two), 2 * Tip().TextHeight(QStringLiteral("専用")));
  EXPECT_EQ(TipPixels().width(), Tip().TextWidth(QStringLiteral("左ｸﾘｯｸ:ｴｸｽﾌﾟﾛｰﾗ")) + 3);
}

TEST_F(BarTipsTest, TipThatWouldPassTheRightEdgeEndsOnePixelInside) {
  StartBar();
  test.screen.widthPixels = 900;
  MoveOver(Window(), 620, 15);
  const QRect tip = TipPixels();
  ASSERT_GT(kBarLeft + 18 * 35 - 9 + tip.width(), 900);
  EXPECT_EQ(tip.right(), 900 - 2);
  // Where it fits it starts at the middle of its cell.
  test.screen.widthPixels = 1024;
  MoveOver(Window(), 620, 5);
  EXPECT_EQ(TipPixels().left(), kBarLeft + 18 * 35 - 9);
}

TEST_F(BarTipsTest, EmptyCellAndTheLastPixelsCloseTheTip) {
  StartWithGroups();
  MoveOver(Window(), 20, 5);
  ASSERT_EQ(Shown(), "two");
  MoveOver(Window(), 60, 5);  // empty cell 4
  EXPECT_FALSE(Tip().IsOpen());
  EXPECT_EQ(test.state.gTipArea, 4);
  MoveOver(Window(), 620, 5);
  ASSERT_TRUE(Tip().IsOpen());
  MoveOver(Window(), 630, 5);
  EXPECT_FALSE(Tip().IsOpen());
  EXPECT_EQ(test.state.gTipArea, 0);
}

TEST_F(BarTipsTest, ClosedByAnActionTheTipComesBackOnlyOnAnotherArea) {
  StartWithGroups();
  MoveOver(Window(), 20, 5);
  bar->CloseTip();
  MoveOver(Window(), 30, 9);  // same tip area
  EXPECT_FALSE(Tip().IsOpen());
  MoveOver(Window(), 40, 9);
  EXPECT_EQ(Shown(), "");  // empty cell 3
  MoveOver(Window(), 20, 5);
  EXPECT_EQ(Shown(), "two");
}

TEST_F(BarTipsTest, TimerClosesTheTipOncePointerHasLeftTheBar) {
  StartWithGroups();
  struct Case {
    int x, y;
    bool closes;
  };
  const Case cases[] = {{195, 5, true},   {196, 5, false}, {828, 5, false}, {829, 5, true},
                        {300, 20, false}, {300, 21, true}, {0, 0, true}};
  for (const Case& c : cases) {
    MoveOver(Window(), 300, 5);
    MoveOver(Window(), 20, 5);
    ASSERT_TRUE(Tip().IsOpen());
    TickWithPointerAt(c.x, c.y);
    EXPECT_EQ(!Tip().IsOpen(), c.closes) << c.x << ", " << c.y;
    EXPECT_EQ(test.state.gTipArea == 0, c.closes) << c.x << ", " << c.y;
  }
  // After the timer closed it, the same area shows it again.
  MoveOver(Window(), 25, 9);
  EXPECT_EQ(Shown(), "two");
}

TEST_F(BarTipsTest, TimerLeavesTheAppListTipWhileTheMiniLauncherIsOpen) {
  StartBar(IniLines({"[Gp1]", "GpName=one", "AppName1=editor", "ExeName1=/bin/true"}));
  ClickArea(9, 9);
  ASSERT_TRUE(test.state.gAppOpen);
  Form& column = bar->MiniLauncher()->Window();
  MoveOver(column, 9, 30);
  ASSERT_TRUE(Tip().IsOpen());
  EXPECT_EQ(Tip().Written().value(1), "editor");
  TickWithPointerAt(600, 400);
  EXPECT_TRUE(Tip().IsOpen());
  KeyDown(column, Qt::Key_Escape);
  ASSERT_FALSE(test.state.gAppOpen);
  TickWithPointerAt(600, 400);
  EXPECT_FALSE(Tip().IsOpen());
}

TEST_F(BarTipsTest, OpeningAWindowFromTheBarClosesTheTip) {
  StartWithGroups();
  MoveOver(Window(), 20, 5);
  ClickArea(20, 5);  // opens group 2's mini launcher
  EXPECT_FALSE(Tip().IsOpen());
  EXPECT_EQ(test.state.gTipArea, 2);
}

// Clicks the bar at (x, y) with button and answers the modal window that
// opens with Escape; whether the tip was open while that window showed.
bool TipOpenBehindModal(FrmGp& bar, int x, int y, Qt::MouseButton button, bool& seen) {
  bool tipOpen = true;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* barWidget = WidgetOf(bar.Window());
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible() || w == barWidget || w->isModal() == false) continue;
      poll.stop();
      seen = true;
      tipOpen = bar.Tip().IsOpen();
      QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
      if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
      return;
    }
  });
  poll.start();
  Click(bar.Window(), x, y, button);
  return tipOpen;
}

TEST_F(BarTipsTest, ModalWindowsOfTheBarCloseTheTipFirst) {
  StartWithGroups();
  struct Case {
    int x, y;
    Qt::MouseButton button;
  };
  const Case cases[] = {
      {549, 9, Qt::LeftButton}, {549, 9, Qt::RightButton}, {20, 5, Qt::RightButton}};
  for (const Case& c : cases) {
    MoveOver(Window(), 300, 5);
    MoveOver(Window(), c.x, c.y);
    ASSERT_TRUE(Tip().IsOpen()) << c.x;
    bool seen = false;
    EXPECT_FALSE(TipOpenBehindModal(*bar, c.x, c.y, c.button, seen)) << c.x;
    EXPECT_TRUE(seen) << "no window opened from " << c.x;
  }
}

TEST_F(BarTipsTest, EdgeHidingAtTheLeftEdgeAndBackThroughTheCorner) {
  StartBar(IniLines({"[Settei]", "Hyoji=N"}));
  struct Step {
    int x, y;
    bool visible;
  };
  const Step steps[] = {{0, 16, true}, {0, 17, false},  {0, 300, false},
                        {2, 0, false}, {0, 5, false},   {0, 0, true},
                        {0, 0, true},  {0, 300, false}, {0, 0, true}};
  for (const Step& s : steps) {
    TickWithPointerAt(s.x, s.y);
    EXPECT_EQ(Window().IsVisible(), s.visible) << s.x << ", " << s.y;
    EXPECT_EQ(WidgetOf(Window())->pos(), QPoint(kBarLeft, 0));
  }
  ClickArea(620, 14, Qt::RightButton);  // edge hiding off
  TickWithPointerAt(0, 300);
  EXPECT_TRUE(Window().IsVisible());
}

// Through XWayland the position stays where the pointer left the X windows.
TEST_F(BarTipsTest, APositionTheDisplayFrozeAtTheEdgeNeitherHidesNorCallsBack) {
  StartBar(IniLines({"[Settei]", "Hyoji=N"}));
  struct Step {
    int x, y;
    bool current, visible;
  };
  const Step steps[] = {
      {0, 300, false, true}, {0, 300, true, false}, {0, 0, false, false}, {0, 0, true, true}};
  for (const Step& s : steps) {
    test.screen.cursorCurrent = s.current;
    TickWithPointerAt(s.x, s.y);
    EXPECT_EQ(Window().IsVisible(), s.visible) << s.x << ", " << s.y << ", " << s.current;
  }
}

// In a Wayland session the corner may never be seen; until it was, the
// left edge does not hide the bar, which could not come back.
TEST_F(BarTipsTest, WhereTheCornerMayStayUnseenHidingWaitsForTheFirstSighting) {
  test.screen.cornerMayStayUnseen = true;
  StartBar(IniLines({"[Settei]", "Hyoji=N"}));
  struct Step {
    int x, y;
    bool visible;
  };
  const Step steps[] = {{0, 300, true}, {0, 17, true}, {0, 0, true}, {0, 300, false}, {0, 0, true}};
  for (const Step& s : steps) {
    TickWithPointerAt(s.x, s.y);
    EXPECT_EQ(Window().IsVisible(), s.visible) << s.x << ", " << s.y;
  }
}

}  // namespace
}  // namespace qx::test
