#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "bar/frm_gp.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace qx::test {

// A bar started in a temporary program folder whose Gp.INI holds the given bytes.
class BarTest : public ::testing::Test {
 protected:
  void StartBar(const QByteArray& gpIni = {}) {
    if (!gpIni.isEmpty()) WriteFileBytes(test.GpIni(), gpIni);
    bar = std::make_unique<FrmGp>(test.platform, test.state);
    ASSERT_TRUE(bar->Load());
  }
  Form& Window() { return bar->Window(); }
  Colour At(int x, int y) { return PixelAt(Window(), x, y); }
  void ClickArea(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Click(Window(), x, y, button);
  }

  TestPlatform test;
  std::unique_ptr<FrmGp> bar;
};

}  // namespace qx::test
