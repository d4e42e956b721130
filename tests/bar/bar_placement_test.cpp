// Where the bar sits on the desktop, and the windows that hang from the place
// the window system keeps it at.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "bar_fixture.h"

namespace qx::test {
namespace {

const QByteArray kGroups = IniLines({"[Gp5]", "GpName=five", "AppName1=one", "ExeName1=/bin/true"});

class BarPlacementTest : public BarTest {
 protected:
  QRect BarPixels() { return WidgetOf(Window())->geometry(); }
  // What a window manager does that keeps the bar off the place it was given.
  void WindowManagerMovesBarTo(int x, int y) {
    WidgetOf(Window())->windowHandle()->setPosition(x, y);
    QCoreApplication::processEvents();
    ASSERT_EQ(BarPixels().topLeft(), QPoint(x, y));
  }
  QPoint MiniLauncherOpenedAt(int x) {
    ClickArea(x, 9);
    EXPECT_TRUE(test.state.gAppOpen);
    if (bar->MiniLauncher() == nullptr) return {};
    const QPoint place = WidgetOf(bar->MiniLauncher()->Window())->geometry().topLeft();
    KeyDown(bar->MiniLauncher()->Window(), Qt::Key_Escape);
    return place;
  }
  QPoint TipShownAt(int x) {
    MoveOver(Window(), 300, 5);  // an empty cell first
    MoveOver(Window(), x, 5);
    EXPECT_TRUE(bar->Tip().IsOpen());
    return bar->Tip().IsOpen() ? WidgetOf(*bar->Tip().Window())->geometry().topLeft() : QPoint();
  }
  // The frame of the modal window that a click on the bar opens; Escape closes it.
  QRect ModalFrameOpenedBy(int x, int y, Qt::MouseButton button) {
    QRect frame;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isModal()) continue;
        poll.stop();
        frame = w->frameGeometry();
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        if (w->isVisible()) QTest::keyClick(w, Qt::Key_Escape);
        return;
      }
    });
    poll.start();
    ClickArea(x, y, button);
    return frame;
  }
  bool TipClosedByTickAt(int x, int y) {
    MoveOver(Window(), 300, 5);
    MoveOver(Window(), 80, 5);
    EXPECT_TRUE(bar->Tip().IsOpen());
    test.screen.cursor = {x, y};
    bar->Tick();
    return !bar->Tip().IsOpen();
  }
};

TEST_F(BarPlacementTest, SitsUnderATopPanelAndEverythingHangsFromThere) {
  test.screen.workArea = ScreenRect{0, 36, 1024, 732};
  StartBar(kGroups);
  EXPECT_EQ(BarPixels(), QRect(196, 36, 632, 20));
  EXPECT_EQ(Window().Top(), 36 * 15);
  EXPECT_EQ(MiniLauncherOpenedAt(80), QPoint(196 + 72, 56));
  EXPECT_EQ(TipShownAt(80), QPoint(196 + 81, 66));
  struct Case {
    int x, y;
    bool closes;
  };
  const Case cases[] = {{300, 36, false}, {300, 56, false}, {300, 57, true},
                        {300, 35, true},  {300, 5, true},   {196, 40, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(TipClosedByTickAt(c.x, c.y), c.closes) << c.x << ", " << c.y;
  }
}

TEST_F(BarPlacementTest, CentredOnThePrimaryScreenWhereverItLies) {
  struct Case {
    ScreenRect primary;
    std::optional<ScreenRect> free;
    QPoint bar;
  };
  const Case cases[] = {
      // A wider screen on the left of the primary one.
      {{1280, 0, 1024, 768}, std::nullopt, {1280 + 196, 0}},
      // The primary one under another.
      {{0, 1080, 1920, 1080}, std::nullopt, {644, 1080}},
      // On the right, with a top panel of its own.
      {{1024, 0, 1280, 1024}, ScreenRect{1024, 32, 1280, 992}, {1024 + 324, 32}},
  };
  for (const Case& c : cases) {
    test.screen.ChangeScreens(c.primary, c.free);
    StartBar(kGroups);
    EXPECT_EQ(BarPixels().topLeft(), c.bar) << c.bar.x();
    EXPECT_EQ(MiniLauncherOpenedAt(80), c.bar + QPoint(72, 20)) << c.bar.x();
    EXPECT_EQ(TipShownAt(80), c.bar + QPoint(81, 30)) << c.bar.x();
    bar.reset();
  }
}

TEST_F(BarPlacementTest, FollowsTheWorkAreaWhenAPanelOrAScreenComes) {
  StartBar();
  EXPECT_EQ(BarPixels().topLeft(), QPoint(196, 0));
  test.screen.ChangeScreens({0, 0, 1024, 768}, ScreenRect{0, 36, 1024, 732});
  EXPECT_EQ(BarPixels().topLeft(), QPoint(196, 36));
  test.screen.ChangeScreens({1024, 0, 1024, 768}, std::nullopt);
  EXPECT_EQ(BarPixels().topLeft(), QPoint(1024 + 196, 0));
}

TEST_F(BarPlacementTest, WindowsHangFromWhereTheWindowManagerKeepsTheBar) {
  StartBar(kGroups);
  WindowManagerMovesBarTo(201, 36);
  EXPECT_EQ(MiniLauncherOpenedAt(80), QPoint(201 + 72, 56));
  EXPECT_EQ(MiniLauncherOpenedAt(567), QPoint(201 + 558, 56));  // the standard tools
  EXPECT_EQ(TipShownAt(80), QPoint(201 + 81, 66));
  const int right = 201 + 632;
  EXPECT_EQ(ModalFrameOpenedBy(549, 9, Qt::LeftButton).topLeft(), QPoint(right - 239, 56));
  EXPECT_EQ(ModalFrameOpenedBy(549, 9, Qt::RightButton).topLeft(), QPoint(right - 195, 56));
  EXPECT_EQ(ModalFrameOpenedBy(620, 5, Qt::RightButton).topLeft(), QPoint(right - 52, 56));
  struct Case {
    int x, y;
    bool closes;
  };
  const Case cases[] = {{200, 40, true},  {201, 40, false}, {833, 40, false}, {834, 40, true},
                        {300, 56, false}, {300, 57, true},  {300, 20, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(TipClosedByTickAt(c.x, c.y), c.closes) << c.x << ", " << c.y;
  }
  // Called back through the corner, it stays where the window manager put it.
  bar->ApplyZOrder();
  EXPECT_EQ(BarPixels().topLeft(), QPoint(201, 36));
}

TEST_F(BarPlacementTest, TheCornerCountsWithinOnePixelOfTheWorkArea) {
  struct Step {
    int x, y;
    bool visible;
  };
  struct Case {
    int workAreaTop;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // KWin keeps the pointer out of the corner itself, at (1, 1).
      {0,
       {{0, 300, false},
        {1, 1, true},
        {0, 300, false},
        {1, 0, true},
        {0, 300, false},
        {2, 0, false},
        {0, 2, false},
        {0, 0, true},
        {0, 16, true},
        {0, 17, false}}},
      // A top panel that is no X window: the pointer is seen at its lower edge.
      {32,
       {{0, 300, false},
        {0, 32, true},
        {0, 300, false},
        {1, 33, true},
        {0, 20, true},
        {0, 34, false},
        {0, 1, true},
        {2, 32, true},
        {0, 300, false},
        {2, 32, false}}},
  };
  for (const Case& c : cases) {
    test.screen.workArea = ScreenRect{0, c.workAreaTop, 1024, 768 - c.workAreaTop};
    StartBar(IniLines({"[Settei]", "Hyoji=N"}));
    for (const Step& s : c.steps) {
      test.screen.cursor = {s.x, s.y};
      bar->Tick();
      EXPECT_EQ(Window().IsVisible(), s.visible) << c.workAreaTop << ": " << s.x << ", " << s.y;
    }
    bar.reset();
  }
}

}  // namespace
}  // namespace qx::test
