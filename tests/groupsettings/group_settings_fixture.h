#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>

#include "bar/frm_gp.h"
#include "groupsettings/frm_gp_settei.h"
#include "profile/ini_store.h"
#include "profile/schema.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace qx::test {

// A running bar over a temporary Gp.INI, and the group settings dialog of
// one of its cells opened the way the bar opens it.
class GroupSettingsTest : public ::testing::Test {
 protected:
  explicit GroupSettingsTest(IconSource* icons = nullptr) : test(icons) {}

  void StartBar(const QByteArray& gpIni = {}) {
    if (!gpIni.isEmpty()) WriteFileBytes(test.GpIni(), gpIni);
    bar = std::make_unique<FrmGp>(test.platform, test.state);
    ASSERT_TRUE(bar->Load());
  }

  // Slot of the current page; the icon is read from the profile as the bar does.
  void OpenOn(int slot) {
    SharedState& s = test.state;
    s.gGroupHit = slot;
    const QString section = GroupSection(GroupNumber(s.gPage, slot));
    s.gIconName = ReadIni(section, kIconName, s.gGpIni);
    s.gIconNo = IniWholeNumber(ReadIni(section, kIconNo, s.gGpIni));
    dialog = std::make_unique<FrmGpSettei>(test.platform, test.state, bar->Window());
  }

  // Runs the steps inside the dialog's modal loop. Returns whether the steps
  // closed the dialog; one left open is closed afterwards.
  bool Run(const std::function<void()>& steps) {
    bool closed = false;
    QTimer::singleShot(0, [&] {
      steps();
      closed = !Dialog().IsLoaded();
      if (!closed) Dialog().Unload();
    });
    dialog->ShowModal();
    return closed;
  }

  Form& Dialog() { return dialog->Window(); }
  void ClickAt(int x, int y) { Click(Dialog(), x, y); }
  // Every pixel of a 16 × 16 square from (x, y) of the surface has the colour.
  static bool SquareIs(const Surface& surface, int x, int y, Colour colour) {
    for (int dy = 0; dy < 16; ++dy) {
      for (int dx = 0; dx < 16; ++dx) {
        if (surface.Pixel(x + dx, y + dy) != colour) return false;
      }
    }
    return true;
  }
  bool CellIs(int slot, Colour colour) {
    return SquareIs(bar->Window().Canvas(), 18 * slot - 16, 2, colour);
  }
  bool PreviewIs(Colour colour) { return SquareIs(dialog->Picture1().Canvas(), 0, 0, colour); }

  TestPlatform test;
  std::unique_ptr<FrmGp> bar;
  std::unique_ptr<FrmGpSettei> dialog;
};

// Centres of the buttons.
inline constexpr int kButtonY = 40;
inline constexpr int kIconFileX = 20;
inline constexpr int kStoreX = 198;
inline constexpr int kDeleteX = 249;
inline constexpr int kCancelX = 300;
inline constexpr int kPrevX = 112;
inline constexpr int kNextX = 133;
inline constexpr int kSquareX = 65;
inline constexpr int kSquareY = 36;

}  // namespace qx::test
