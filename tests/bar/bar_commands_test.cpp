/*
 * Starts a bar in a temporary folder, sends it synthetic mouse and key events, and checks the
 * shared state, pixels of its face and what the test platform recorded. StartBar comes first in a
 * test because it writes Gp.INI and loads the bar; settings that matter during loading have to
 * precede it. Clicks use window pixels: cell n starts at 18 * (n - 1) + 1, so x 600 falls in cell
 * 34. A click that opens a modal window doesn't return until that window closes, so a timer armed
 * beforehand inspects and dismisses it from inside the nested event loop.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "bar_fixture.h"

namespace qx::test {
namespace {

using BarCommandsTest = BarTest;

TEST_F(BarCommandsTest, PressSinksAndReleaseRaises) {
  StartBar();
  Press(Window(), 600, 5);
  EXPECT_EQ(test.state.gGroupHit, 34);
  // Cell 34 starts at x = 18 * 33 + 1 = 595, so this is the corner pixel of its bevel.
  EXPECT_EQ(At(595, 1), kShadow);  // sunken: dark top left
  Release(Window(), 600, 5);
  EXPECT_EQ(test.state.gGroupHit, 0);
  EXPECT_EQ(At(595, 1), kWhite);
}

// A command runs on release, and then just when the release falls on the area that was pressed.
// Both halves would have a visible effect otherwise: a page change and a quit.
TEST_F(BarCommandsTest, ReleaseOnAnotherAreaRunsNothing) {
  StartBar();
  Press(Window(), 600, 14);   // next page
  Release(Window(), 567, 9);  // over the standard tools
  EXPECT_EQ(test.state.gPage, 1);
  EXPECT_EQ(test.state.gGroupHit, 0);
  Press(Window(), 620, 5);     // end
  // The bar is 20 pixels high, so y 30 lies outside it although x still matches the end area.
  Release(Window(), 620, 30);  // below the bar
  EXPECT_EQ(test.desktop.quits, 0);
}

TEST_F(BarCommandsTest, WhileTheMiniLauncherIsOpenEveryPressBeeps) {
  StartBar();
  // The flag alone makes the bar refuse presses; no column is really opened here.
  test.state.gAppOpen = true;
  const Colour before = At(595, 1);
  Click(Window(), 600, 14);
  // This click is on the corner of the black outline, so the beep isn't tied to the paging cell.
  Click(Window(), 0, 0);
  EXPECT_EQ(test.dialogs.beeps, 2);
  // A refused press must not sink the cell either, hence the comparison with the colour taken
  // before the clicks.
  EXPECT_EQ(At(595, 1), before);
  EXPECT_EQ(test.state.gPage, 1);
}

TEST_F(BarCommandsTest, PressesDuringAPageLoadAreRefused) {
  // A page holds 30 groups, so group 31 is the first of page 2, the page that the click below
  // loads.
  StartBar(IniLines({"[Gp31]", "GpName=a"}));
  bool pressedDuringLoad = false;
  // The hook runs in the middle of the page load, which is the one moment when a press can meet a
  // busy bar.
  test.fakeIcons.onAsk = [&] {
    // The load may ask for icons more than once; the press is sent on the first request.
    if (pressedDuringLoad) return;
    pressedDuringLoad = true;
    EXPECT_TRUE(bar->IsBusy());
    Press(Window(), 620, 14);
  };
  ClickArea(600, 14);
  EXPECT_TRUE(pressedDuringLoad);
  EXPECT_FALSE(bar->IsBusy());
  // Had the press been accepted, area 35 would still be recorded as hit, since no release follows
  // it.
  EXPECT_EQ(test.state.gGroupHit, 0);
  EXPECT_EQ(test.state.gUpDown, "B");
}

// The left button toggles T and B, shown by the bevel, and the right button toggles N and F, shown
// by the fill. Two clicks of each return to the starting values.
TEST_F(BarCommandsTest, SwitchesChangeTheIndicatorOnly) {
  StartBar();
  ClickArea(620, 14);
  EXPECT_EQ(test.state.gUpDown, "T");
  EXPECT_EQ(At(620, 12), kWhite);
  ClickArea(620, 14);
  EXPECT_EQ(test.state.gUpDown, "B");
  EXPECT_EQ(At(620, 12), kShadow);
  ClickArea(620, 14, Qt::RightButton);
  EXPECT_EQ(test.state.gHyoji, "N");
  EXPECT_EQ(At(620, 14), 0xC000C0u);
  ClickArea(620, 14, Qt::RightButton);
  EXPECT_EQ(test.state.gHyoji, "F");
  EXPECT_EQ(At(620, 14), 0xC0C000u);
  // StartBar wrote no profile here, so empty bytes mean that the switches stay in memory and
  // aren't saved at the click.
  EXPECT_TRUE(FileBytes(test.GpIni()).isEmpty());
}

TEST_F(BarCommandsTest, ExplorerStartsTheFileManagerAndReportsAFailure) {
  StartBar();
  ClickArea(585, 9);
  ASSERT_EQ(test.shell.calls.size(), 1u);
  EXPECT_EQ(test.shell.calls[0].what, "filemanager");
  EXPECT_TRUE(test.dialogs.messages.empty());

  // The error is set after a successful start, so the same click now takes the failure path and
  // must give one stop message without ending the bar.
  test.shell.fileManagerError = QStringLiteral("no file manager");
  ClickArea(585, 9);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("no file manager"));
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_EQ(test.desktop.quits, 0);
}

// The bar and the windows it opens without waiting: F1 opens the help
// wherever the keyboard is, the filer's lists and pattern box included.
TEST_F(BarCommandsTest, F1OpensTheHelpOnTheBarAndInTheFiler) {
  StartBar();
  KeyDown(Window(), Qt::Key_F1);
  ClickArea(585, 9, Qt::RightButton);  // the filer
  ASSERT_NE(bar->Filer(), nullptr);
  QWidget* filer = WidgetOf(bar->Filer()->Window());
  const QList<QWidget*> controls = filer->findChildren<QWidget*>();
  // Starts at 1 for the F1 already sent to the bar itself.
  int keyed = 1;
  for (QWidget* control : controls) {
    if (control->focusPolicy() == Qt::NoFocus || !control->isVisible()) continue;
    // findChildren descends into nested widgets too. Taking direct children alone keeps the inner
    // parts of a composite control from being counted as controls of their own.
    if (control->parentWidget() != filer) continue;
    QTest::keyClick(control, Qt::Key_F1);
    ++keyed;
  }
  EXPECT_GE(keyed, 4);  // the bar, the pattern box and the lists
  // One help request for each key press: a control that swallowed F1, or one that passed it on
  // twice, would break the equality.
  EXPECT_EQ(test.desktop.helpShown.size(), static_cast<qsizetype>(keyed));
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(BarCommandsTest, RightClickOnEndOpensTheShutdownPanelAndDoesNotEnd) {
  StartBar();
  bool panelShown = false;
  QTimer poll;
  // A zero interval fires whenever the event loop is idle, so the panel is found soon after its
  // own loop starts.
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* panel = QApplication::activeModalWidget();
    if (panel == nullptr) return;
    // Stopped before Escape is sent, so that events processed during the closing can't run this
    // handler again.
    poll.stop();
    panelShown = panel->size() == QSize(52, 58);
    QTest::keyClick(panel, Qt::Key_Escape);
  });
  // Must run before the click, which blocks until the panel is closed. If no panel opens, the
  // click returns and panelShown stays false.
  poll.start();
  ClickArea(620, 5, Qt::RightButton);
  EXPECT_TRUE(panelShown);
  EXPECT_EQ(test.desktop.quits, 0);
  // Escape leaves the panel without asking the session for anything.
  EXPECT_TRUE(test.session.requests.isEmpty());
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

class BarOpensWindowsTest : public BarTest {
 protected:
  // Clicks a cell; while the modal group settings dialog is open, notes its
  // caption and closes it with Escape.
  QString CaptionOfGroupSettingsOpenedBy(int x, Qt::MouseButton button) {
    // Stays empty when no dialog opens, so a caller's comparison fails instead of hanging.
    QString caption;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->windowTitle().startsWith("グループ設定")) continue;
        poll.stop();
        caption = w->windowTitle();
        // The key goes to the control that has the focus, as a real key would; the window itself
        // is the fallback when none has it.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        return;
      }
    });
    poll.start();
    ClickArea(x, 9, button);
    return caption;
  }
};

TEST_F(BarOpensWindowsTest, LeftClickOnANamedGroupOpensItsMiniLauncherUnderTheCell) {
  StartBar(IniLines({"[Gp35]", "GpName=五", "AppName1=one", "ExeName1=/bin/true"}));
  ClickArea(600, 14);  // page 2
  // Group 35 is cell 35 - 30 = 5 of page 2, and 18 * 5 - 8 = 82 lies inside that cell's pixels 73
  // to 90.
  ClickArea(18 * 5 - 8, 9);
  ASSERT_NE(bar->MiniLauncher(), nullptr);
  EXPECT_TRUE(test.state.gAppOpen);
  EXPECT_EQ(test.state.gTool, "35");
  EXPECT_EQ(test.state.gGroupHit, 0);
  EXPECT_EQ(test.state.gAppNames[1], "one");
  const QRect column = WidgetOf(bar->MiniLauncher()->Window())->geometry();
  // The column's left edge is the bar's left, 196, plus four cells of 18 pixels; its top is the
  // bar's height.
  EXPECT_EQ(column.topLeft(), QPoint(196 + 72, 20));
  EXPECT_TRUE(column.isValid());
  // While it is open the bar only beeps.
  ClickArea(600, 5);
  EXPECT_EQ(test.dialogs.beeps, 1);
  EXPECT_EQ(test.state.gPage, 2);
  // The click gave the bar the keyboard: Escape there still closes the column.
  KeyDown(Window(), Qt::Key_Escape);
  EXPECT_FALSE(test.state.gAppOpen);
  EXPECT_FALSE(bar->MiniLauncher()->IsLoaded());
  EXPECT_TRUE(Window().IsLoaded());
  KeyDown(Window(), Qt::Key_Escape);  // nothing open: nothing happens
  EXPECT_TRUE(Window().IsVisible());
}

TEST_F(BarOpensWindowsTest, TheColumnsKeysWorkFromTheBarToo) {
  StartBar(IniLines({"[Gp1]", "GpName=一", "AppName1=one", "ExeName1=/bin/true"}));
  ClickArea(9, 9);
  ASSERT_TRUE(test.state.gAppOpen);
  KeyDown(Window(), Qt::Key_Down);
  // Nothing is highlighted at first, so one Down reaches row 1.
  EXPECT_EQ(bar->MiniLauncher()->HighlightedRow(), 1);
  KeyDown(Window(), Qt::Key_Return);
  EXPECT_FALSE(test.state.gAppOpen);
  ASSERT_FALSE(test.shell.calls.empty());
  EXPECT_EQ(test.shell.calls.back().target, "/bin/true");
}

TEST_F(BarOpensWindowsTest, AGroupFoundByNameOpensOnItsPageUnderItsCell) {
  StartBar(IniLines({"[Gp1]", "GpName=一", "AppName1=one", "ExeName1=/bin/true", "[Gp35]",
                     "GpName=ゲーム", "AppName1=テトリス", "ExeName1=/bin/false"}));
  ClickArea(9, 9);  // a column open already gives way
  ASSERT_TRUE(test.state.gAppOpen);
  bar->OpenFind();
  FrmFind* find = bar->Find();
  ASSERT_NE(find, nullptr);
  bar->OpenFind();  // the open one comes forward
  EXPECT_EQ(bar->Find(), find);
  // The name is typed in Latin letters and must still match the katakana name of group 35.
  QTest::keyClicks(WidgetOf(find->Window())->findChild<QLineEdit*>(), "ge-mu");
  KeyDown(find->Window(), Qt::Key_Return);
  EXPECT_FALSE(find->IsLoaded());
  // Group 35 isn't on the page shown, so the bar has to turn to page 2 before it can hang the
  // column under cell 5.
  EXPECT_EQ(test.state.gPage, 2);
  ASSERT_TRUE(test.state.gAppOpen);
  EXPECT_EQ(test.state.gTool, "35");
  EXPECT_EQ(test.state.gAppNames[1], "テトリス");
  EXPECT_EQ(test.state.gGroupHit, 0);
  EXPECT_EQ(WidgetOf(bar->MiniLauncher()->Window())->geometry().left(), 196 + 72);
}

TEST_F(BarOpensWindowsTest, HandedCommandsOpenTheFindWindowAndThePageList) {
  StartBar();
  bar->CarryOut(BarCommand::kFind);
  ASSERT_NE(bar->Find(), nullptr);
  EXPECT_TRUE(bar->Find()->Window().IsVisible());
  // Closed here because the refusal check further down relies on the find window not being loaded.
  bar->Find()->Window().Unload();

  // The page list is modal: it is seen open from inside its own loop.
  bool listOpen = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->windowTitle() == "ページ一覧") {
        listOpen = true;
        QTest::keyClick(w, Qt::Key_Escape);
      }
    }
  });
  bar->CarryOut(BarCommand::kPageList);
  EXPECT_TRUE(listOpen);
  EXPECT_EQ(test.dialogs.beeps, 0);

  // Neither opens over a modal window: a beep.
  bool refused = false;
  QTimer::singleShot(0, [&] {
    const int before = test.dialogs.beeps;
    bar->CarryOut(BarCommand::kFind);
    bar->CarryOut(BarCommand::kPageList);
    // Evaluated while the list is open: two refused commands add two beeps, and the find window
    // stays unloaded.
    refused = test.dialogs.beeps == before + 2 && !bar->Find()->IsLoaded();
    // The list must be closed here, or the outer CarryOut would never return.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->windowTitle() == "ページ一覧") QTest::keyClick(w, Qt::Key_Escape);
    }
  });
  bar->CarryOut(BarCommand::kPageList);
  EXPECT_TRUE(refused);
  test.dialogs.beeps = 0;

  // While the column is open the bar takes it no more than a click: a beep.
  ClickArea(567, 9);
  ASSERT_TRUE(test.state.gAppOpen);
  bar->CarryOut(BarCommand::kPageList);
  EXPECT_EQ(test.dialogs.beeps, 1);
}

TEST_F(BarOpensWindowsTest, WithoutAFindKeyNoKeysAreTaken) {
  StartBar();
  EXPECT_TRUE(test.desktop.grabbedKeys.isEmpty());
}

TEST_F(BarOpensWindowsTest, TheFindKeyIsTakenAndPressingItOpensTheFindWindow) {
  StartBar(IniLines({"[Settei]", "FindKey=Ctrl+Alt+F"}));
  EXPECT_EQ(test.desktop.grabbedKeys, QStringList{"Ctrl+Alt+F"});
  EXPECT_TRUE(test.dialogs.messages.empty());
  // Stops the test before the call below if the bar handed over nothing to run.
  ASSERT_TRUE(test.desktop.pressGrabbedKey);
  test.desktop.pressGrabbedKey();
  ASSERT_NE(bar->Find(), nullptr);
  EXPECT_TRUE(bar->Find()->Window().IsVisible());
}

TEST_F(BarOpensWindowsTest, AFindKeyAnotherProgramHoldsIsRefusedWithAMessage) {
  // Set before StartBar because the bar takes the key while it loads.
  test.desktop.grabError = "ほかのプログラムがこのキーを使っています";
  StartBar(IniLines({"[Settei]", "FindKey=Super+F"}));
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text,
            "検索の窓を開くキー「Super+F」 (Gp.INI の [Settei] FindKey) を使えません: "
            "ほかのプログラムがこのキーを使っています");
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_TRUE(Window().IsVisible());  // the bar goes on
}

TEST_F(BarOpensWindowsTest, StandardToolsOpenForEitherButton) {
  StartBar();
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    ClickArea(567, 9, button);
    ASSERT_NE(bar->MiniLauncher(), nullptr);
    EXPECT_TRUE(test.state.gAppOpen);
    EXPECT_EQ(test.state.gTool, "Tool");
    // The standard tools are cell 32, so the offset is 31 * 18 = 558.
    EXPECT_EQ(WidgetOf(bar->MiniLauncher()->Window())->geometry().topLeft(), QPoint(196 + 558, 20));
    // The column has to be closed before the next round, where the click would otherwise just
    // beep.
    KeyDown(bar->MiniLauncher()->Window(), Qt::Key_Escape);
    EXPECT_FALSE(test.state.gAppOpen);
  }
}

TEST_F(BarOpensWindowsTest, RightClickOrAnEmptyCellOpensTheGroupSettings) {
  StartBar(IniLines({"[Gp2]", "GpName=二", "IconName=/x/a.ico", "IconNo=4"}));
  EXPECT_EQ(CaptionOfGroupSettingsOpenedBy(18 * 2 - 8, Qt::RightButton), "グループ設定 (2)");
  EXPECT_EQ(test.state.gIconName, "/x/a.ico");
  EXPECT_EQ(test.state.gIconNo, 4);
  EXPECT_EQ(test.state.gGroupHit, 0);
  EXPECT_FALSE(test.state.gAppOpen);
  // Group 7 has no name, so even the left button leads to its settings.
  EXPECT_EQ(CaptionOfGroupSettingsOpenedBy(18 * 7 - 8, Qt::LeftButton), "グループ設定 (7)");
  // The icon values that group 2 left in the shared state must be replaced, not carried over into
  // a group without an icon.
  EXPECT_TRUE(test.state.gIconName.isEmpty());
  EXPECT_EQ(test.state.gIconNo, 0);
}

}  // namespace
}  // namespace qx::test
