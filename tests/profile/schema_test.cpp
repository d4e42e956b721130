/*
 * Checks the section and key names built from numbers, and how the text of an icon number is read.
 */
#include "profile/schema.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(Schema, SectionAndKeyNames) {
  EXPECT_EQ(GroupSection(7), QStringLiteral("Gp7"));
  EXPECT_EQ(GroupSection(2970), QStringLiteral("Gp2970"));
  EXPECT_EQ(GroupNumber(1, 1), 1);
  // A page holds 30 groups: page 2, place 5 is 30 + 5 = 35, and page 99, place 30 is 98 * 30 + 30
  // = 2970.
  EXPECT_EQ(GroupNumber(2, 5), 35);
  EXPECT_EQ(GroupNumber(99, 30), kGroupCount);
  EXPECT_EQ(AppKey(kAppName, 12), QStringLiteral("AppName12"));
  EXPECT_EQ(AppKey(kWorkDir, 1), QStringLiteral("WorkDir1"));
  EXPECT_EQ(PageSection(100), QStringLiteral("Pg100"));
  EXPECT_EQ(QStringLiteral("Gp") + QStringLiteral("Tool"), kGpToolSection);
}

TEST(Schema, IconNumberIsAWholeNumberOrZero) {
  // 2147483647 is the largest int; one more gives 0 and does not wrap round.
  const std::pair<const char*, int> cases[] = {
      {"", 0},           {"0", 0},
      {"12", 12},        {" 7 ", 7},
      {"007", 7},        {"12abc", 0},
      {"abc", 0},        {"-3", 0},
      {"+3", 0},         {"1.5", 0},
      {"1 2", 0},        {"2147483647", 2147483647},
      {"2147483648", 0}, {"99999999999999999999", 0},
      {"１２", 0},       {"\t3\t", 3},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(IniWholeNumber(QString::fromUtf8(text)), expected) << text;
  }
}

}  // namespace
}  // namespace qx
