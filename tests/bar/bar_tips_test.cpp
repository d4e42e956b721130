/*
 * Follows the bar's tip window through its life: which text appears over which place, where it
 * hangs, what closes it and when the timer has to run. MoveOver takes pixels of the window it is
 * given, while the test screen's cursor is in desktop pixels, where the bar starts at x 196. The
 * tip is opened by movement over the bar or the column, and Tick, called by hand, closes it once
 * the cursor has left. gTipArea in the shared state remembers the last area, which decides whether
 * a movement opens the tip again. The last tests use the same ticks to hide the bar at the left
 * edge and call it back through the corner.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "bar_fixture.h"
#include "platform/cp932.h"
#include "platform/qt/qt_surface.h"

namespace qx::test {
namespace {

constexpr int kBarLeft = 196;  // (1024 - 632) / 2

class BarTipsTest : public BarTest {
 protected:
  // The gaps are deliberate: cells 3 and 4, and cell 17 at x 300, have no name, and the tests move
  // there to get the tip closed.
  void StartWithGroups() {
    StartBar(IniLines({"[Gp1]", "GpName=one", "[Gp2]", "GpName=two", "[Gp5]", "GpName=メモ",
                       "[Gp30]", "GpName=last"}));
  }
  ButtonTip& Tip() { return bar->Tip(); }
  // The text the tip shows, empty while it is closed.
  QString Shown() {
    if (!Tip().IsOpen() || !Tip().Window()->IsVisible()) return {};
    // Joins all the written texts, so a stray second text would show up in a comparison.
    return Tip().Written().join(QStringLiteral("|"));
  }
  QRect TipPixels() { return WidgetOf(*Tip().Window())->geometry(); }
  // Runs one tick directly instead of waiting for the timer, so a test decides exactly what the
  // bar sees and when.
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
  // Tip areas are 18 pixels wide counted from x 0, one pixel left of the drawn cells: 17 / 18 + 1
  // = 1, but 18 / 18 + 1 = 2. In the last column the height matters too, with y 10 giving area 35
  // and y 11 giving 350.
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
    // Neighbouring cases can share an area, such as x 0 and x 17. Without this detour the second
    // would merely find the first one's tip still open.
    MoveOver(Window(), 300, 5);  // an empty cell between the cases
    MoveOver(Window(), c.x, c.y);
    EXPECT_EQ(Shown(), c.text) << "x " << c.x << " y " << c.y;
    EXPECT_EQ(test.state.gTipArea, c.tipArea) << "x " << c.x;
  }
}

TEST_F(BarTipsTest, TwoLineTipsAreTheDescribedBytes) {
  StartBar();
  MoveOver(Window(), 620, 15);
  // Compared as encoded bytes, independent of the text literals in the test above. value(0) yields
  // an empty string when nothing was written, so the check fails without reading past the list.
  EXPECT_EQ(
      QStringEncoder("Windows-31J").encode(Tip().Written().value(0)),
      QByteArray("\x8D\xB6\xB8\xD8\xAF\xB8\x3A\x8F\xED\x82\xC9\x8E\xE8\x91\x4F\x95\x5C\x8E\xA6"
                 "\x90\xD8\x91\xD6\x0A\x89\x45\xB8\xD8\xAF\xB8\x3A\x8D\xB6\x92\x5B\x82\xC5\x28"
                 "\x94\xF1\x29\x95\x5C\x8E\xA6\x4F\x6E\x4F\x66\x66"));
  MoveOver(Window(), 545, 15);
  EXPECT_EQ(
      QStringEncoder("Windows-31J").encode(Tip().Written().value(0)),
      QByteArray("\x8D\xB6\xB8\xD8\xAF\xB8\x3A\xCD\xDF\xB0\xBC\xDE\x93\x6F\x98\x5E\xA5\xBC\xDE"
                 "\xAC\xDD\xCC\xDF\x0A\x89\x45\xB8\xD8\xAF\xB8\x3A\xB8\xDE\xD9\xB0\xCC\xDF\x88"
                 "\xCA\x92\x75\x88\xDA\x93\xAE"));
}

TEST_F(BarTipsTest, TipIsThreePixelsLargerThanItsTextAndHangsTenBelowTheMiddleOfItsCell) {
  StartWithGroups();
  MoveOver(Window(), 80, 5);
  const QString name = QStringLiteral("メモ");
  const QRect tip = TipPixels();
  // The middle of cell 5: 196 + 90 - 9 = 277.
  EXPECT_EQ(tip.left(), kBarLeft + 18 * 5 - 9);
  // The bar's height of 20 plus 10.
  EXPECT_EQ(tip.top(), 30);
  EXPECT_EQ(tip.width(), Tip().TextWidth(name) + 3);
  EXPECT_EQ(tip.height(), Tip().TextHeight(name) + 3);
  Form& window = *Tip().Window();
  EXPECT_EQ(window.Width(), tip.width() * 15);  // measured in twips
  EXPECT_EQ(PixelAt(window, 0, 0), kBlack);     // the thin frame
  EXPECT_EQ(PixelAt(window, tip.width() - 1, tip.height() - 1), kBlack);
  // One pixel in from the corner is already the face, so the frame is a single pixel thick.
  EXPECT_EQ(PixelAt(window, tip.width() - 2, tip.height() - 2), kTipYellow);

  const QString two = QStringLiteral("左ｸﾘｯｸ:ｴｸｽﾌﾟﾛｰﾗ\n右ｸﾘｯｸ:専用ﾌｧｲﾗ");
  MoveOver(Window(), 585, 5);
  EXPECT_EQ(TipPixels().height(), Tip().TextHeight(two) + 3);
  EXPECT_EQ(Tip().TextHeight(two), 2 * Tip().TextHeight(QStringLiteral("専用")));
  // The widest line sets the width, here the first of the two.
  EXPECT_EQ(TipPixels().width(), Tip().TextWidth(QStringLiteral("左ｸﾘｯｸ:ｴｸｽﾌﾟﾛｰﾗ")) + 3);
}

TEST_F(BarTipsTest, TipThatWouldPassTheRightEdgeEndsOnePixelInside) {
  StartBar();
  // Narrowed after the bar was placed, so the bar stays at 196 and just the tip meets the new
  // edge.
  test.screen.widthPixels = 900;
  MoveOver(Window(), 620, 15);
  const QRect tip = TipPixels();
  // Guards the test itself: 196 + 630 - 9 = 817 is where the tip would start, and its width must
  // really carry it past 900.
  ASSERT_GT(kBarLeft + 18 * 35 - 9 + tip.width(), 900);
  // QRect::right() is the last pixel inside, so 898 leaves column 899 free.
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
  // An empty cell shows nothing but is still recorded as the current area: 60 / 18 + 1 = 4.
  EXPECT_EQ(test.state.gTipArea, 4);
  MoveOver(Window(), 620, 5);
  ASSERT_TRUE(Tip().IsOpen());
  MoveOver(Window(), 630, 5);
  EXPECT_FALSE(Tip().IsOpen());
  // x 630 lies past the 35 tip areas of 18 pixels, so no area is current.
  EXPECT_EQ(test.state.gTipArea, 0);
}

TEST_F(BarTipsTest, ClosedByAnActionTheTipComesBackOnlyOnAnotherArea) {
  StartWithGroups();
  MoveOver(Window(), 20, 5);
  // CloseTip leaves gTipArea at 2. The next movement is still in area 2 and opens nothing, so a
  // tip doesn't pop up again right after the action that closed it.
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
  // The bar covers x 196 to 827 and y 0 to 19. One more pixel is tolerated on the right and below,
  // so 828 and 20 keep the tip, and 829 and 21 close it; on the left, 195 already closes it.
  const Case cases[] = {{195, 5, true},   {196, 5, false}, {828, 5, false}, {829, 5, true},
                        {300, 20, false}, {300, 21, true}, {0, 0, true}};
  for (const Case& c : cases) {
    MoveOver(Window(), 300, 5);
    MoveOver(Window(), 20, 5);
    ASSERT_TRUE(Tip().IsOpen());
    TickWithPointerAt(c.x, c.y);
    EXPECT_EQ(!Tip().IsOpen(), c.closes) << c.x << ", " << c.y;
    // Unlike CloseTip, the timer also resets the area to 0, which lets the tip return when the
    // pointer comes back to the same cell.
    EXPECT_EQ(test.state.gTipArea == 0, c.closes) << c.x << ", " << c.y;
  }
  // After the timer closed it, the same area shows it again.
  MoveOver(Window(), 25, 9);
  EXPECT_EQ(Shown(), "two");
}

// The idle bar's timer sleeps; whatever it must watch starts it again.
TEST_F(BarTipsTest, TimerSleepsWithNothingToWatchAndWakesForATipOrEdgeHiding) {
  StartWithGroups();
  ASSERT_EQ(test.state.gHyoji, "F");
  // With no tip open and edge hiding off, this tick finds nothing to watch and stops the timer.
  TickWithPointerAt(600, 400);
  EXPECT_FALSE(bar->TimerRunning());

  MoveOver(Window(), 20, 5);  // the tip of group 2
  EXPECT_TRUE(bar->TimerRunning());
  TickWithPointerAt(20, 5);
  EXPECT_TRUE(bar->TimerRunning()) << "the tip is still watched";
  TickWithPointerAt(600, 400);
  EXPECT_FALSE(Tip().IsOpen());
  TickWithPointerAt(600, 400);
  EXPECT_FALSE(bar->TimerRunning());

  // The tip of the mini launcher's rows wakes it too, through the shared window.
  Tip().SetUp();
  Tip().ShowTopmost();
  EXPECT_TRUE(bar->TimerRunning());
  Tip().Close();
  TickWithPointerAt(600, 400);
  EXPECT_FALSE(bar->TimerRunning());

  ClickArea(620, 15, Qt::RightButton);  // edge hiding on: the edge is watched from now on
  ASSERT_EQ(test.state.gHyoji, "N");
  test.screen.cursor = {600, 400};
  // Checked before any tick: switching edge hiding on must itself start the timer.
  EXPECT_TRUE(bar->TimerRunning());
  TickWithPointerAt(600, 400);
  // With edge hiding on, a tick that finds nothing to do still leaves the timer running.
  EXPECT_TRUE(bar->TimerRunning());
}

TEST_F(BarTipsTest, TimerLeavesTheAppListTipWhileTheMiniLauncherIsOpen) {
  StartBar(IniLines({"[Gp1]", "GpName=one", "AppName1=editor", "ExeName1=/bin/true"}));
  ClickArea(9, 9);
  ASSERT_TRUE(test.state.gAppOpen);
  Form& column = bar->MiniLauncher()->Window();
  // Rows are 18 pixels high, so y 30 is in row 1 of the column, whose title is entry 1 of the
  // written texts.
  MoveOver(column, 9, 30);
  ASSERT_TRUE(Tip().IsOpen());
  EXPECT_EQ(Tip().Written().value(1), "editor");
  // The pointer is far from the bar, which would close the bar's own tip; while gAppOpen is set
  // the tick leaves it alone.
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
  // The area stays remembered, so the tip doesn't return while the pointer rests on the clicked
  // cell.
  EXPECT_EQ(test.state.gTipArea, 2);
}

// Clicks the bar at (x, y) with button and answers the modal window that
// opens with Escape; whether the tip was open while that window showed.
bool TipOpenBehindModal(FrmGp& bar, int x, int y, Qt::MouseButton button, bool& seen) {
  // Starts as true so that the caller's check fails if no modal window ever appears.
  bool tipOpen = true;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* barWidget = WidgetOf(bar.Window());
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // The tip is a visible top-level window as well; asking for modal ones skips it along with
      // the bar.
      if (!w->isVisible() || w == barWidget || w->isModal() == false) continue;
      poll.stop();
      seen = true;
      // Must be read before Escape is sent, while the modal window is still showing.
      tipOpen = bar.Tip().IsOpen();
      QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
      // The focused control may use up the first Escape for itself; the second goes to the window,
      // whose loop would otherwise never end.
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
  // The page list, the group swap, a group's settings and the shutdown panel.
  const Case cases[] = {{549, 9, Qt::LeftButton},
                        {549, 9, Qt::RightButton},
                        {20, 5, Qt::RightButton},
                        {620, 5, Qt::RightButton}};
  for (const Case& c : cases) {
    MoveOver(Window(), 300, 5);
    MoveOver(Window(), c.x, c.y);
    ASSERT_TRUE(Tip().IsOpen()) << c.x;
    bool seen = false;
    EXPECT_FALSE(TipOpenBehindModal(*bar, c.x, c.y, c.button, seen)) << c.x;
    // Tells a tip that stayed open apart from a click that opened no window.
    EXPECT_TRUE(seen) << "no window opened from " << c.x;
  }
}

TEST_F(BarTipsTest, TheFilerClosesTheTip) {
  StartWithGroups();
  MoveOver(Window(), 585, 5);
  ASSERT_TRUE(Tip().IsOpen());
  // The filer isn't modal, so the click returns with it open and the tip can be checked directly.
  ClickArea(585, 5, Qt::RightButton);
  ASSERT_NE(bar->Filer(), nullptr);
  EXPECT_TRUE(bar->Filer()->IsLoaded());
  EXPECT_FALSE(Tip().IsOpen());
}

// The mini launcher's message boxes: the refusal of the standard tools'
// settings and a failed start.
TEST_F(BarTipsTest, TheMiniLaunchersMessageBoxesCloseTheAppListTip) {
  StartBar(IniLines({"[Gp1]", "GpName=one", "AppName1=editor", "ExeName1=/bin/true", "[GpTool]",
                     "AppName1=tool", "ExeName1=/bin/true"}));
  std::vector<bool> tipOpenBehind;
  // Called when a message box is due, so it records the state of the tip at that moment.
  test.dialogs.onMessage = [&](const ShownMessage&) { tipOpenBehind.push_back(Tip().IsOpen()); };
  const struct {
    int barX;
    Qt::MouseButton button;
  } cases[] = {{567, Qt::RightButton}, {9, Qt::LeftButton}};
  // Serves the start in the second case; the first is refused before anything is started.
  test.shell.openResults = {kShellNoAssociation};
  for (const auto& c : cases) {
    ClickArea(c.barX, 9);
    ASSERT_TRUE(test.state.gAppOpen) << c.barX;
    Form& column = bar->MiniLauncher()->Window();
    MoveOver(column, 9, 30);
    ASSERT_TRUE(Tip().IsOpen()) << c.barX;
    Click(column, 9, 30, c.button);
    // If the message left the column open it is closed here, because the next click on the bar
    // would be refused.
    if (bar->MiniLauncher()->IsLoaded()) KeyDown(column, Qt::Key_Escape);
  }
  // Also proves that exactly two boxes were shown, one for each case.
  EXPECT_EQ(tipOpenBehind, std::vector<bool>({false, false}));
}

// The pixels of a rectangle of a tip window, both corners included.
std::vector<Colour> TipPixelsOf(Form& tip, int left, int top, int right, int bottom) {
  std::vector<Colour> pixels;
  // Goes row by row, the same order as TipLinePixels, so the two vectors can be compared directly.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) pixels.push_back(PixelAt(tip, x, y));
  }
  return pixels;
}

// One line as a tip writes it at (x, y) of its inside, on a pale yellow face
// of the tip's size.
std::vector<Colour> TipLinePixels(const QString& text, int width, int height, int x, int y) {
  QtSurface face(width, height, kTipYellow);
  face.SetFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 9.75, false, false, 128});
  face.SetTextColour(kBlack);
  // The added 1 steps over the frame. The loops below read 13 rows and leave out the frame
  // columns, which matches the rectangle callers pass to TipPixelsOf: for y = 18 that is rows 19
  // to 31.
  face.TextOut(x + 1, y + 1, text, Cp932ByteCount(text));
  std::vector<Colour> pixels;
  for (int row = y + 1; row <= y + 13; ++row) {
    for (int column = 1; column < width - 1; ++column) pixels.push_back(face.Pixel(column, row));
  }
  return pixels;
}

// Gives the text as it would look after a lossy conversion, with one question mark for each
// character the code page lacks, even for those that take two UTF-16 units.
QString WithQuestionMarks(QString text) {
  for (const char* lacking : {"é", "𠮷", "😀"}) text.replace(QString::fromUtf8(lacking), "?");
  return text;
}

// Names that code page 932 cannot hold: a group's name in its tip and an
// app's title in the app list tip are drawn as they are stored.
TEST_F(BarTipsTest, NamesOutsideTheCodePageAreDrawnAsStored) {
  const char* names[] = {"Café", "𠮷野家", "絵文字😀"};
  // The UTF-8 byte order mark makes the profile readable as UTF-8, without which these names
  // couldn't be stored.
  QByteArray gpIni = "\xEF\xBB\xBF";
  for (int g = 1; g <= 3; ++g) {
    gpIni += "[Gp" + QByteArray::number(g) + "]\r\nGpName=" + names[g - 1] + "\r\n";
  }
  gpIni += "[Gp4]\r\nGpName=apps\r\n";
  for (int k = 1; k <= 3; ++k) {
    gpIni += "AppName" + QByteArray::number(k) + "=" + names[k - 1] + "\r\nExeName" +
             QByteArray::number(k) + "=/bin/true\r\n";
  }
  StartBar(gpIni);
  for (int slot = 1; slot <= 3; ++slot) {
    const QString name = QString::fromUtf8(names[slot - 1]);
    MoveOver(Window(), 300, 5);
    MoveOver(Window(), 18 * slot - 9, 5);
    ASSERT_EQ(Shown(), name);
    Form& tip = *Tip().Window();
    const QRect placed = TipPixels();
    const std::vector<Colour> line = TipPixelsOf(tip, 1, 1, placed.width() - 2, 13);
    EXPECT_EQ(placed.width(), Tip().TextWidth(name) + 3);
    EXPECT_EQ(line, TipLinePixels(name, placed.width(), placed.height(), 0, 0)) << names[slot - 1];
    // Shows that the comparison above can tell the difference: had the names been reduced to
    // question marks, the pixels would match this picture instead.
    EXPECT_NE(line, TipLinePixels(WithQuestionMarks(name), placed.width(), placed.height(), 0, 0))
        << names[slot - 1];
  }
  // Group 4 lists the same three names as app titles, so one column tip shows them together in
  // rows 1 to 3.
  ClickArea(18 * 4 - 9, 9);
  ASSERT_TRUE(test.state.gAppOpen);
  Form& column = bar->MiniLauncher()->Window();
  MoveOver(column, 9, 30);
  ASSERT_TRUE(Tip().IsOpen());
  Form& tip = *Tip().Window();
  const QRect placed = TipPixels();
  for (int row = 1; row <= 3; ++row) {
    const QString title = QString::fromUtf8(names[row - 1]);
    EXPECT_EQ(Tip().Written().value(row), title);
    const std::vector<Colour> line =
        TipPixelsOf(tip, 1, 18 * row + 1, placed.width() - 2, 18 * row + 13);
    EXPECT_EQ(line, TipLinePixels(title, placed.width(), placed.height(), 0, 18 * row))
        << names[row - 1];
    EXPECT_NE(line,
              TipLinePixels(WithQuestionMarks(title), placed.width(), placed.height(), 0, 18 * row))
        << names[row - 1];
  }
}

TEST_F(BarTipsTest, EdgeHidingAtTheLeftEdgeAndBackThroughTheCorner) {
  StartBar(IniLines({"[Settei]", "Hyoji=N"}));
  struct Step {
    int x, y;
    bool visible;
  };
  // At the left edge the bar hides from y 17 downwards, so (0, 16) keeps it. Once hidden, (2, 0)
  // and (0, 5) are too far from the corner to bring it back; (0, 0) does.
  const Step steps[] = {{0, 16, true}, {0, 17, false},  {0, 300, false},
                        {2, 0, false}, {0, 5, false},   {0, 0, true},
                        {0, 0, true},  {0, 300, false}, {0, 0, true}};
  for (const Step& s : steps) {
    TickWithPointerAt(s.x, s.y);
    EXPECT_EQ(Window().IsVisible(), s.visible) << s.x << ", " << s.y;
    // Hiding must not move the bar, so it reappears where it was.
    EXPECT_EQ(WidgetOf(Window())->pos(), QPoint(kBarLeft, 0));
  }
  // The last step left the bar visible, so this click reaches it; afterwards the left edge has no
  // effect.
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
  // Each position comes first as frozen and then as current. The frozen one changes nothing,
  // whether the bar is visible or hidden.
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
  // Set before the bar is loaded, so that it holds from the first tick.
  test.screen.cornerMayStayUnseen = true;
  StartBar(IniLines({"[Settei]", "Hyoji=N"}));
  struct Step {
    int x, y;
    bool visible;
  };
  // The same position (0, 300) is tried before and after the pointer has been seen at (0, 0), and
  // hides the bar just the second time.
  const Step steps[] = {{0, 300, true}, {0, 17, true}, {0, 0, true}, {0, 300, false}, {0, 0, true}};
  for (const Step& s : steps) {
    TickWithPointerAt(s.x, s.y);
    EXPECT_EQ(Window().IsVisible(), s.visible) << s.x << ", " << s.y;
  }
}

}  // namespace
}  // namespace qx::test
