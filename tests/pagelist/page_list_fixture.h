#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>

#include "bar/frm_gp.h"
#include "pagelist/frm_page.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace qx::test {

// Centre of row r's number button, and a point on its name field.
inline constexpr int kNumberX = 15;
inline constexpr int RowY(int row) { return 18 * row + 17; }
inline constexpr int kNameX = 120;
// Centres of the other buttons.
inline constexpr int kUpX = 15, kUpY = 9;
inline constexpr int kDownX = 15, kDownY = 18;
inline constexpr int kCloseX = 227, kCloseY = 11;
inline constexpr int kStoreX = 15, kStoreY = 225;
inline constexpr int kBottomY = 251;
inline constexpr int kHelpX = 20, kOperationsX = 71, kSettingsX = 134, kVersionX = 200;

// A running bar and a page list opened over it.
class PageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test.screen.colours = 256;
    bar = std::make_unique<FrmGp>(test.platform, test.state);
    ASSERT_TRUE(bar->Load());
  }

  void WritePgIni(const QByteArray& bytes) { WriteFileBytes(test.PgIni(), bytes); }

  // Opens a new list and runs the steps inside its modal loop. Returns
  // whether the steps closed it; one left open is closed afterwards.
  bool Run(const std::function<void()>& steps) {
    list = std::make_unique<FrmPage>(test.platform, test.state, bar->Window());
    bool closed = false;
    QTimer::singleShot(0, [&] {
      steps();
      closed = !List().IsLoaded();
      if (!closed) List().Unload();
    });
    list->ShowModal();
    return closed;
  }

  Form& List() { return list->Window(); }
  QLineEdit* Editor() { return WidgetOf(List())->findChild<QLineEdit*>(); }
  void ClickAt(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Click(List(), x, y, button);
  }
  void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton) {
    ClickAt(kNumberX, RowY(row), button);
  }
  void GoToScreen(int screen) {
    while (list->ScreenShown() < screen) ClickAt(kDownX, kDownY);
  }
  // Replaces the editor's text with what an input method hands over.
  void TypeName(const QString& name) {
    QLineEdit* box = Editor();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QInputMethodEvent typed;
    typed.setCommitString(name);
    QApplication::sendEvent(box, &typed);
  }
  Colour At(int x, int y) { return PixelAt(List(), x, y); }
  // The pixels of a rectangle of the list, both corners included, row by row.
  std::vector<Colour> Pixels(int left, int top, int right, int bottom) {
    std::vector<Colour> pixels;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) pixels.push_back(At(x, y));
    }
    return pixels;
  }

  TestPlatform test;
  std::unique_ptr<FrmGp> bar;
  std::unique_ptr<FrmPage> list;
};

}  // namespace qx::test
