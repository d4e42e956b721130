// Exchanging two sections in one write.
#include <utility>

#include "profile_fixture.h"

namespace qx::testing {
namespace {

using SwapSectionsTest = ProfileTest;

TEST_F(SwapSectionsTest, LeavesEveryOtherByteAndAMissingFileAlone) {
  ASSERT_TRUE(SwapIniSections("Gp1", "Gp2", Path()).ok);
  EXPECT_TRUE(Entries().isEmpty());

  // LF line ends, a comment before the first header and a UTF-8 file keep
  // their bytes; the moved lines are the section's own.
  Put("\xEF\xBB\xBF; top\n[Gp1]\nGpName=\xE4\xB8\x80\n\n[Other] \nK = v\n[Gp2]\nGpName=two\n");
  ASSERT_TRUE(SwapIniSections("gp1", "GP2", Path()).ok);
  EXPECT_EQ(
      Bytes(),
      "\xEF\xBB\xBF; top\n[Gp1]\nGpName=two\r\n\n[Other] \nK = v\n[Gp2]\nGpName=\xE4\xB8\x80\r\n");
  EXPECT_EQ(ReadIni("Gp2", "GpName", Path()), QString::fromUtf8("一"));
}

TEST_F(SwapSectionsTest, RefusesANameThatCannotBeASection) {
  Put("[Gp1]\r\nGpName=one\r\n");
  for (const QString& bad : {QString(), QStringLiteral("a]b"), QStringLiteral("a\nb")}) {
    const IniResult result = SwapIniSections("Gp1", bad, Path());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.isEmpty());
  }
  EXPECT_EQ(Bytes(), "[Gp1]\r\nGpName=one\r\n");
}

TEST_F(SwapSectionsTest, AHeaderLastWithoutLineEndGetsItsLines) {
  Put("[Gp2]\r\nGpName=two\r\n[Gp1]");
  ASSERT_TRUE(SwapIniSections("Gp1", "Gp2", Path()).ok);
  EXPECT_EQ(Bytes(), "[Gp1]\r\nGpName=two\r\n");
  ASSERT_TRUE(SwapIniSections("Gp1", "Gp3", Path()).ok);
  EXPECT_EQ(Bytes(), "[Gp3]\r\nGpName=two\r\n");
}

// An empty header right before the other section: the insertion under the
// empty one and the removal of the other start at one byte.
TEST_F(SwapSectionsTest, AnEmptyHeaderBeforeTheOtherSectionExchangesEitherWay) {
  const QByteArray file = "[Gp5]\r\n[Gp6]\r\nGpName=six\r\nIconNo=3\r\n[Gp7]\r\nGpName=seven\r\n";
  for (const auto& [first, second] : {std::pair{"Gp6", "Gp5"}, std::pair{"Gp5", "Gp6"}}) {
    Put(file);
    ASSERT_TRUE(SwapIniSections(first, second, Path()).ok);
    EXPECT_EQ(Bytes(), "[Gp5]\r\nGpName=six\r\nIconNo=3\r\n[Gp7]\r\nGpName=seven\r\n")
        << first << " with " << second;
  }
}

// The store reads the first block of a name; a later one must not surface
// when the first block moves away.
TEST_F(SwapSectionsTest, LaterBlocksOfEitherNameGoInTheSameWrite) {
  Put("[Gp1]\r\nGpName=one\r\n[Gp2]\r\n[Gp1]\r\nGpName=shadow\r\n[Gp3]\r\nGpName=three\r\n"
      "[gp2]\r\nGpName=hidden\r\n");
  ASSERT_TRUE(SwapIniSections("Gp1", "Gp2", Path()).ok);
  EXPECT_EQ(Bytes(), "[Gp2]\r\nGpName=one\r\n[Gp3]\r\nGpName=three\r\n");
  EXPECT_EQ(ReadIni("Gp1", "GpName", Path()), QString());
  ASSERT_TRUE(SwapIniSections("Gp1", "Gp2", Path()).ok);
  EXPECT_EQ(ReadIni("Gp1", "GpName", Path()), QStringLiteral("one"));
  EXPECT_EQ(ReadIni("Gp2", "GpName", Path()), QString());
}

}  // namespace
}  // namespace qx::testing
