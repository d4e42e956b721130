/*
 * Moves the mouse over a mini launcher and checks the tip this opens: its lines, its size, the
 * side it stands on and what closes it. AppTipTest hangs a real ButtonTip on the launcher through
 * app->tip and app->closeTip, so the tests read text, geometry and pixels from a true window. The
 * hooks belong to one opened launcher. A test that opens a second one therefore unloads the first
 * window and goes through OpenWithTip again.
 */
#include <QWidget>

#include "drawing/button_tip.h"
#include "minilauncher_fixture.h"

namespace qx::test {
namespace {

// A mini launcher whose tip window is a real one.
class AppTipTest : public MiniLauncherTest {
 protected:
  // The fixture owns the tip and the launcher holds a plain pointer to it. A second call destroys
  // the earlier tip, so the window using it must be unloaded first.
  void OpenWithTip(const QString& tool, int slot, const QByteArray& gpIni) {
    tip = std::make_unique<ButtonTip>(*platform);
    Open(tool, slot, gpIni);
    app->tip = tip.get();
    app->closeTip = [this] {
      ++tipClosings;
      tip->Close();
    };
  }
  QRect TipPixels() { return WidgetOf(*tip->Window())->geometry(); }
  bool Shown() { return tip->IsOpen() && tip->Window()->IsVisible(); }

  std::unique_ptr<ButtonTip> tip;
};

// The gaps are deliberate: apps without a title must appear as empty lines. App 11 is the first of
// the third five (11 to 15), reached by two steps forward.
QByteArray Apps(const QString& firstTitle) {
  return IniBytes({"[Gp1]", "AppName1=" + firstTitle, "ExeName1=/bin/a", "AppName3=three",
                   "ExeName3=/bin/c", "AppName11=eleven", "ExeName11=/bin/k"});
}

TEST_F(AppTipTest, ListsTheFiveTitlesUnderTheHeadOfTheFiveOnShow) {
  OpenWithTip("1", 1, Apps("one"));
  MoveOver(Window(), 9, 40);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(tip->Written(), QStringList({QStringLiteral("ﾍﾟｰｼﾞ1"), "one", "", "three", "", ""}));
  ClickNextFive();
  ClickNextFive();
  MoveOver(Window(), 9, 60);
  EXPECT_EQ(tip->Written(), QStringList({QStringLiteral("ﾍﾟｰｼﾞ3"), "eleven", "", "", "", ""}));
}

TEST_F(AppTipTest, WidthFollowsTheWidestLineAndTheRuleSpansIt) {
  OpenWithTip("1", 1, IniBytes({"[Gp1]"}));
  MoveOver(Window(), 9, 40);
  EXPECT_EQ(TipPixels().width(), tip->TextWidth(QStringLiteral("ﾍﾟｰｼﾞ1")) + 5);
  EXPECT_EQ(TipPixels().height(), 108);

  const QString title = QStringLiteral("とても長い名前のアプリケーション");
  app->Window().Unload();
  OpenWithTip("1", 1, Apps(title));
  MoveOver(Window(), 9, 45);
  const int width = tip->TextWidth(title) + 5;
  EXPECT_EQ(TipPixels().width(), width);
  Form& window = *tip->Window();
  // Inside the frame: the rule at y = 16 of the inside, from the first
  // inside pixel to the last.
  EXPECT_EQ(PixelAt(window, 1, 17), kBlue);
  EXPECT_EQ(PixelAt(window, width - 2, 17), kBlue);
  EXPECT_EQ(PixelAt(window, width / 2, 16), kTipYellow);
}

TEST_F(AppTipTest, StandsBesideTheColumnOnePixelApart) {
  struct Case {
    int screenWidth;
    int slot;
    QString title;
    bool onLeft;
  };
  const QString longTitle = QStringLiteral("とても長い名前のアプリケーションです本当に");
  const Case cases[] = {
      {1024, 1, "one", false},
      {800, 32, "one", true},      // under the standard tools near the right edge
      {300, 1, longTitle, false},  // at the left edge: right side even when it does not fit
  };
  int y = 30;
  for (const Case& c : cases) {
    test.screen.widthPixels = c.screenWidth;
    OpenWithTip(c.slot == 32 ? "Tool" : "1", c.slot,
                IniBytes({"[Gp1]", "AppName1=" + c.title, "[GpTool]", "AppName1=" + c.title}));
    MoveOver(Window(), 9, ++y);
    // Slot 1 lies at the bar's left edge and slot 32 another 558 pixels to the right.
    const int columnLeft = kBarLeftPixels + 18 * c.slot - 18;
    const QRect place = TipPixels();
    EXPECT_EQ(place.top(), 21) << c.screenWidth;
    if (c.onLeft) {
      // QRect::right() is the last pixel inside, so columnLeft - 1 is the one left free. On the
      // other side the column is 20 wide and columnLeft + 20 stays free.
      EXPECT_EQ(place.right(), columnLeft - 2) << c.screenWidth;
    } else {
      EXPECT_EQ(place.left(), columnLeft + 20 + 1) << c.screenWidth;
    }
    app->Window().Unload();
  }
}

TEST_F(AppTipTest, HeadAndBottomFrameCloseIt) {
  OpenWithTip("1", 1, Apps("one"));
  for (int y : {20, 107}) {
    // Opens the tip again, since each y of this loop closes it.
    MoveOver(Window(), 9, 50);
    MoveOver(Window(), 9, y);
    EXPECT_TRUE(Shown()) << y;
  }
  for (int y : {19, 108, 109}) {
    MoveOver(Window(), 9, 50);
    ASSERT_TRUE(Shown());
    MoveOver(Window(), 9, y);
    EXPECT_FALSE(tip->IsOpen()) << y;
  }
}

TEST_F(AppTipTest, SettingsDialogClosesIt) {
  OpenWithTip("1", 1, Apps("one"));
  MoveOver(Window(), 9, RowY(2));
  ASSERT_TRUE(Shown());
  // Checked while the dialog is up, so the tip has to go when it opens and not when it ends.
  WithSettings(2, [&](FormSettei&) { EXPECT_FALSE(tip->IsOpen()); });
}

}  // namespace
}  // namespace qx::test
