/*
 * Checks how a point is turned into the number of the area that holds it. Areas are numbered from
 * 1, and 0 means that none was hit. SetArea fills the table, and FindHitArea then searches it in
 * the order given, passing over areas that the optional skip function names. The order decides the
 * answer only where areas overlap.
 */
#include "drawing/hit_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qx {
namespace {

TEST(HitTable, BoundsAreInclusive) {
  HitTable table(2);
  table.SetArea(1, 10, 20, 30, 40);
  table.SetArea(2, 31, 20, 50, 40);
  // Areas 1 and 2 touch without sharing a column: x = 30 is still area 1 and x = 31 is already
  // area 2.
  const struct {
    int x, y, area;
  } cases[] = {{10, 20, 1}, {30, 40, 1}, {30, 30, 1}, {31, 30, 2}, {50, 40, 2},
               {51, 30, 0}, {9, 30, 0},  {20, 19, 0}, {20, 41, 0}, {-1, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(FindHitArea(table, c.x, c.y, SearchOrder::Ascending), c.area) << c.x << "," << c.y;
  }
  EXPECT_EQ(table.HitRight[1], 30);
  EXPECT_EQ(table.AreaCount(), 2);
}

// The group settings dialog searches 7 down to 1 so that area 7, which lies
// inside area 1, wins over it.
TEST(HitTable, SearchOrderDecidesBetweenNestedAreas) {
  HitTable table(7);
  table.SetArea(1, 0, 0, 100, 100);
  // Areas 2 to 6 lie far to the right, from x = 220 to 265, so only areas 1 and 7 can hold the
  // points tried.
  for (int i = 2; i <= 6; ++i) table.SetArea(i, 200 + i * 10, 0, 205 + i * 10, 5);
  table.SetArea(7, 40, 40, 60, 60);
  EXPECT_EQ(FindHitArea(table, 50, 50, SearchOrder::Descending), 7);
  EXPECT_EQ(FindHitArea(table, 50, 50, SearchOrder::Ascending), 1);
  EXPECT_EQ(FindHitArea(table, 10, 10, SearchOrder::Descending), 1);
}

TEST(HitTable, SkippedAreasArePassedOver) {
  HitTable table(3);
  table.SetArea(1, 0, 0, 9, 9);
  table.SetArea(2, 0, 0, 9, 9);
  table.SetArea(3, 20, 0, 29, 9);
  const AreaSkip skipFirst = [](int area) { return area == 1; };
  EXPECT_EQ(FindHitArea(table, 5, 5, SearchOrder::Ascending, skipFirst), 2);
  EXPECT_EQ(FindHitArea(table, 25, 5, SearchOrder::Ascending, [](int) { return true; }), 0);
}

TEST(HitTable, UnsetAreasHoldNothingAndBadAreasAreRefused) {
  HitTable table(2);
  // Bounds are inclusive, so an area of four zeros still holds the one pixel (0, 0).
  table.SetArea(2, 0, 0, 0, 0);
  EXPECT_EQ(FindHitArea(table, 0, 0, SearchOrder::Ascending), 2);
  EXPECT_EQ(FindHitArea(table, -1, -1, SearchOrder::Ascending), 0);
  EXPECT_THROW(table.SetArea(0, 0, 0, 1, 1), std::out_of_range);
  EXPECT_THROW(table.SetArea(3, 0, 0, 1, 1), std::out_of_range);
  EXPECT_THROW(table.SetArea(1, 0, 0, 40000, 1), std::out_of_range);
  EXPECT_EQ(table.HitRight[1], -1);  // a refused area is left as it was
  // With no areas there is no last one to start from, and the downward search still answers 0.
  EXPECT_EQ(FindHitArea(HitTable(0), 0, 0, SearchOrder::Descending), 0);
}

}  // namespace
}  // namespace qx
