#include "drawing/press.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// GCC 12 at -O3 reports a false -Wrestrict overlap in "literal" + string&&
// (GCC bug 105329) inlined from RecordingSurface's log helpers into this file.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "drawing/recording_surface.h"
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif
#include "platform/colour.h"

namespace qx {
namespace {

using Log = std::vector<std::string>;

// Three buttons in a row: 1 at (0,0)-(9,9), 2 at (10,0)-(19,9), 3 at (30,0)-(39,9).
class PressTest : public ::testing::Test {
 protected:
  PressTest() {
    table.SetArea(1, 0, 0, 9, 9);
    table.SetArea(2, 10, 0, 19, 9);
    table.SetArea(3, 30, 0, 39, 9);
  }

  std::unique_ptr<PressRelease> Make(SearchOrder order = SearchOrder::Ascending,
                                     AreaSkip skip = {}) {
    return std::make_unique<PressRelease>(
        table, surface, pressed, order,
        [this] {
          log.push_back("events");
          if (duringEvents) duringEvents();
        },
        std::move(skip));
  }

  std::function<void(int)> Action() {
    return [this](int area) {
      log.push_back("action " + std::to_string(area) + " pressed " + std::to_string(pressed));
    };
  }

  static Log Sunken(int l, int t, int r, int b) { return Bevel(l, t, r, b, "808080", "FFFFFF"); }
  static Log Raised(int l, int t, int r, int b) { return Bevel(l, t, r, b, "FFFFFF", "808080"); }
  static Log Bevel(int l, int t, int r, int b, const std::string& a, const std::string& z) {
    auto p = [](int x, int y) {
      std::string point = "(";
      point += std::to_string(x) + "," + std::to_string(y) + ")";
      return point;
    };
    return {
        "line " + p(l, t) + "-" + p(l, b) + " " + a, "line " + p(l, t) + "-" + p(r, t) + " " + a,
        "line " + p(r, b) + "-" + p(r, t) + " " + z, "line " + p(r, b) + "-" + p(l, b) + " " + z};
  }
  static Log Join(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  HitTable table{3};
  Log log;
  testing::RecordingSurface surface{50, 12, kFaceGrey, &log};
  int pressed = 0;
  std::function<void()> duringEvents;
};

// The action runs after the raised look was let through to the screen, with
// the pressed number still set; the number is 0 once it returned.
TEST_F(PressTest, ReleaseOnTheSameAreaRunsItsAction) {
  auto press = Make();
  EXPECT_TRUE(press->Press(12, 5));
  EXPECT_EQ(pressed, 2);
  press->Release(19, 9, Action());
  EXPECT_EQ(log,
            Join({Sunken(10, 0, 19, 9), Raised(10, 0, 19, 9), {"events", "action 2 pressed 2"}}));
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(surface.Pixel(10, 0), kWhite);
  EXPECT_EQ(surface.Pixel(19, 9), kShadow);
}

TEST_F(PressTest, MovingOffOrOntoANeighbourCancels) {
  const struct {
    const char* name;
    int x, y;
  } releases[] = {{"off every area", 25, 5}, {"neighbour", 9, 5}, {"outside", -40, 300}};
  for (const auto& r : releases) {
    SCOPED_TRACE(r.name);
    log.clear();
    auto press = Make();
    press->Press(10, 0);
    press->Release(r.x, r.y, Action());
    EXPECT_EQ(log, Join({Sunken(10, 0, 19, 9), Raised(10, 0, 19, 9), {"events"}}));
    EXPECT_EQ(pressed, 0);
  }
}

TEST_F(PressTest, ReleaseWithoutPressDoesNothing) {
  auto press = Make();
  press->Release(5, 5, Action());
  EXPECT_FALSE(press->Press(25, 5));  // between the areas
  press->Release(5, 5, Action());
  EXPECT_TRUE(log.empty());

  press->Press(5, 5);
  press->Release(5, 5, Action());
  log.clear();
  press->Release(5, 5, Action());  // a second release
  EXPECT_TRUE(log.empty());
}

TEST_F(PressTest, PressOutsideKeepsThePressedNumber) {
  auto press = Make();
  press->Press(35, 5);
  log.clear();
  EXPECT_FALSE(press->Press(25, 5));
  EXPECT_EQ(pressed, 3);
  EXPECT_TRUE(log.empty());
}

TEST_F(PressTest, DescendingOrderPressesTheInnerArea) {
  table.SetArea(3, 2, 2, 5, 5);  // inside area 1
  auto press = Make(SearchOrder::Descending);
  press->Press(3, 3);
  EXPECT_EQ(pressed, 3);
  press->Release(3, 3, Action());
  EXPECT_EQ(log.back(), "action 3 pressed 3");
}

// The page list skips some areas on pressing only: a press there does
// nothing, and so does its release; the release itself never skips.
TEST_F(PressTest, PressOnlySkips) {
  bool editorVisible = true;
  auto press = Make(SearchOrder::Ascending, [&](int area) { return editorVisible && area <= 2; });
  EXPECT_FALSE(press->Press(5, 5));
  press->Release(5, 5, Action());
  EXPECT_TRUE(log.empty());

  editorVisible = false;
  duringEvents = [&] { editorVisible = true; };
  EXPECT_TRUE(press->Press(5, 5));
  press->Release(5, 5, Action());
  EXPECT_EQ(log.back(), "action 1 pressed 1");
}

// Events let through after the raised drawing may bring another press and
// release; they must not change the number the action is about to read.
TEST_F(PressTest, EventsLetThroughCannotPressAgain) {
  auto press = Make();
  bool nestedPress = true;
  duringEvents = [&] {
    nestedPress = press->Press(35, 5);
    press->Release(35, 5, Action());
  };
  press->Press(5, 5);
  press->Release(5, 5, Action());
  EXPECT_FALSE(nestedPress);
  EXPECT_EQ(log, Join({Sunken(0, 0, 9, 9), Raised(0, 0, 9, 9), {"events", "action 1 pressed 1"}}));
  EXPECT_EQ(pressed, 0);
  EXPECT_FALSE(press->Releasing());
  duringEvents = nullptr;
  EXPECT_TRUE(press->Press(35, 5));  // and afterwards presses work again
}

TEST_F(PressTest, ActionMayDestroyTheWindow) {
  auto press = Make();
  press->Press(5, 5);
  press->Release(5, 5, [&](int) { press.reset(); });
  EXPECT_EQ(press, nullptr);

  press = Make();
  press->Press(5, 5);
  duringEvents = [&] { press.reset(); };
  press->Release(5, 5, Action());
  EXPECT_EQ(log.back(), "events");
}

}  // namespace
}  // namespace qx
