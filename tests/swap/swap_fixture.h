#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

#include "bar/frm_gp.h"
#include "support/driver.h"
#include "support/test_platform.h"
#include "swap/frm_kokan.h"

namespace qx::test {

// Centres of the two buttons, and a point of the panel outside both.
inline constexpr int kSwapX = 140;
inline constexpr int kSwapY = 40;
inline constexpr int kCloseX = 181;
inline constexpr int kCloseY = 12;
inline constexpr int kPlainX = 30;
inline constexpr int kPlainY = 90;

// A running bar over a temporary Gp.INI and its swap dialog, opened the way
// the bar opens it.
class SwapTest : public ::testing::Test {
 protected:
  void StartBar(const QByteArray& gpIni = {}) {
    if (!gpIni.isEmpty()) WriteFileBytes(test.GpIni(), gpIni);
    bar = std::make_unique<FrmGp>(test.platform, test.state);
    ASSERT_TRUE(bar->Load());
    dialog = std::make_unique<FrmKokan>(test.platform, test.state, bar->Window());
  }

  // Runs the steps inside the dialog's modal loop. Returns whether the steps
  // closed the dialog; one left open is closed afterwards.
  bool Run(const std::function<void()>& steps) {
    bool closed = false;
    QTimer::singleShot(0, [&] {
      // Keys reach the field that has the focus of the active window.
      QApplication::setActiveWindow(WidgetOf(Dialog()));
      steps();
      closed = !Dialog().IsLoaded();
      if (!closed) Dialog().Unload();
    });
    dialog->ShowModal();
    return closed;
  }

  Form& Dialog() { return dialog->Window(); }
  QLineEdit* Field(int index) {
    const auto fields = WidgetOf(Dialog())->findChildren<QLineEdit*>();
    return fields.at(index - 1);
  }
  // Types the two numbers (each followed by nothing) into the fields.
  void Type(const char* first, const char* second) {
    QTest::keyClicks(Field(1), first);
    QTest::keyClicks(Field(2), second);
  }
  void ClickSwap(Qt::MouseButton button = Qt::LeftButton) {
    Click(Dialog(), kSwapX, kSwapY, button);
  }
  QByteArray GpIni() const { return FileBytes(test.GpIni()); }

  bool CellIs(int slot, Colour colour) {
    const Surface& cells = bar->Window().Canvas();
    const int x = 18 * slot - 16;
    for (int dy = 0; dy < 16; ++dy) {
      for (int dx = 0; dx < 16; ++dx) {
        if (cells.Pixel(x + dx, 2 + dy) != colour) return false;
      }
    }
    return true;
  }

  // Runs steps on the first modal window that the bar opens, as soon as it is open.
  static void OnModalWindow(const std::function<void(QWidget*)>& steps) {
    QTimer::singleShot(0, [steps] {
      QWidget* window = QApplication::activeModalWidget();
      if (window == nullptr) return OnModalWindow(steps);
      QApplication::setActiveWindow(window);
      steps(window);
    });
  }

  TestPlatform test;
  std::unique_ptr<FrmGp> bar;
  std::unique_ptr<FrmKokan> dialog;
};

}  // namespace qx::test
