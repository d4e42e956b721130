// The shutdown panel: its face, its three buttons and the session requests.
#include "shutdown/frm_win_end.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

#include "bar/frm_gp.h"
#include "profile/schema.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace qx::test {
namespace {

// Centres of the buttons, and the outline rows that two buttons share.
constexpr int kButtonX = 25;
constexpr int kPowerOffY = 9;
constexpr int kRestartY = 28;
constexpr int kCancelY = 47;

int CountColour(const Surface& surface, int top, int bottom, Colour colour) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 1; x <= 50; ++x) count += surface.Pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

// The release lets events run before the panel opens: the steps wait for it.
void OnModalWindow(const std::function<void(QWidget*)>& steps) {
  QTimer::singleShot(0, [steps] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) return OnModalWindow(steps);
    steps(window);
  });
}

class FrmWinEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bar = std::make_unique<FrmGp>(test.platform, test.state);
    ASSERT_TRUE(bar->Load());
    NewPanel();
  }
  void NewPanel() {
    panel = std::make_unique<FrmWinEnd>(test.platform, bar->Window(),
                                        [this] { return bar->SaveBarSettings(); });
  }
  // Runs the steps inside the panel's modal loop; returns whether they closed it.
  bool Run(const std::function<void()>& steps) {
    bool closed = false;
    QTimer::singleShot(0, [&] {
      QApplication::setActiveWindow(WidgetOf(Panel()));
      steps();
      closed = !Panel().IsLoaded();
      if (!closed) Panel().Unload();
    });
    panel->ShowModal();
    return closed;
  }
  Form& Panel() { return panel->Window(); }

  TestPlatform test;
  std::unique_ptr<FrmGp> bar;
  std::unique_ptr<FrmWinEnd> panel;
};

TEST_F(FrmWinEndTest, HangsUnderTheRightEndOfTheBarWithThreeStackedButtons) {
  Run([&] {
    const QWidget* window = WidgetOf(Panel());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(196 + 632 - 52, 20));
    EXPECT_EQ(window->size(), QSize(52, 58));
    const Surface& face = Panel().Canvas();
    // Outlines: the panel's edges and the two shared rows are black.
    for (int y : {0, 19, 38, 57}) {
      for (int x : {0, 25, 50}) EXPECT_EQ(face.Pixel(x, y), kBlack) << x << "," << y;
    }
    EXPECT_EQ(face.Pixel(1, 1), kWhite);
    EXPECT_EQ(face.Pixel(1, 20), kWhite);
    EXPECT_EQ(face.Pixel(1, 39), kWhite);
    // Each caption in its own colour, and only in its own button.
    EXPECT_GT(CountColour(face, 1, 18, kDarkRed), 10);
    EXPECT_GT(CountColour(face, 20, 37, kPurple), 10);
    EXPECT_GT(CountColour(face, 39, 56, kOlive), 10);
    EXPECT_EQ(CountColour(face, 20, 56, kDarkRed), 0);
    EXPECT_EQ(CountColour(face, 1, 18, kPurple) + CountColour(face, 39, 56, kPurple), 0);
  });
}

TEST_F(FrmWinEndTest, PowerOffAndRestartSaveTheSettingsAskTheSessionAndEndTheBar) {
  struct Case {
    int y;
    Qt::MouseButton button;
    const char* request;
  };
  for (const Case& c :
       {Case{kPowerOffY, Qt::LeftButton, "poweroff"}, Case{kRestartY, Qt::RightButton, "reboot"}}) {
    test.state.gUpDown = QStringLiteral("T");
    test.state.gHyoji = QStringLiteral("N");
    test.session.requests.clear();
    test.desktop.quits = 0;
    NewPanel();
    EXPECT_TRUE(Run([&] { Click(Panel(), kButtonX, c.y, c.button); })) << c.request;
    EXPECT_EQ(test.session.requests, QStringList{c.request});
    EXPECT_EQ(test.desktop.quits, 1);
    EXPECT_EQ(ReadIni(kSettei, kUpDown, test.state.gGpIni), "T");
    EXPECT_EQ(ReadIni(kSettei, kHyoji, test.state.gGpIni), "N");
    WriteFileBytes(test.GpIni(), {});
  }
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(FrmWinEndTest, ARefusedRequestStillEndsTheBarAndSaysWhyOnStandardError) {
  test.session.failure = QStringLiteral("no system bus");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(Run([&] { Click(Panel(), kButtonX, kPowerOffY); }));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no system bus"), std::string::npos) << said;
  EXPECT_EQ(test.desktop.quits, 1);
  EXPECT_EQ(ReadIni(kSettei, kUpDown, test.state.gGpIni), "B");
}

TEST_F(FrmWinEndTest, CancelEscapeAndMissedReleasesAskNothing) {
  // Cancel with either button, and Escape.
  EXPECT_TRUE(Run([&] { Click(Panel(), kButtonX, kCancelY); }));
  NewPanel();
  EXPECT_TRUE(Run([&] { Click(Panel(), kButtonX, kCancelY, Qt::RightButton); }));
  NewPanel();
  EXPECT_TRUE(Run([&] { QTest::keyClick(WidgetOf(Panel()), Qt::Key_Escape); }));
  NewPanel();
  EXPECT_FALSE(Run([&] {
    // Released on another button: the pressed one pops back up.
    Press(Panel(), kButtonX, kPowerOffY);
    EXPECT_EQ(Panel().Canvas().Pixel(1, 1), kShadow);
    Release(Panel(), kButtonX, kRestartY);
    EXPECT_EQ(Panel().Canvas().Pixel(1, 1), kWhite);
    // A press on a shared outline row presses nothing.
    for (int y : {19, 38}) {
      Press(Panel(), kButtonX, y);
      EXPECT_EQ(panel->Pressed(), 0);
      Release(Panel(), kButtonX, y);
    }
    Press(Panel(), kButtonX, 19);
    Release(Panel(), kButtonX, kCancelY);
    // Other keys do nothing.
    QTest::keyClick(WidgetOf(Panel()), Qt::Key_Return);
    QTest::keyClick(WidgetOf(Panel()), Qt::Key_A);
  }));
  EXPECT_TRUE(test.session.requests.isEmpty());
  EXPECT_EQ(test.desktop.quits, 0);
}

TEST_F(FrmWinEndTest, TheBarOpensItWithARightClickOnTheExitArea) {
  bool opened = false;
  OnModalWindow([&](QWidget* window) {
    opened = window->size() == QSize(52, 58);
    QTest::keyClick(window, Qt::Key_Escape);
  });
  Click(bar->Window(), 620, 5, Qt::RightButton);
  EXPECT_TRUE(opened);
  EXPECT_EQ(test.desktop.quits, 0);
  EXPECT_TRUE(test.session.requests.isEmpty());
}

}  // namespace
}  // namespace qx::test
