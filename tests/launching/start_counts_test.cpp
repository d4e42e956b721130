// The count of starts in the user's state folder: read bounded, written whole.
#include "launching/start_counts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include "support/test_platform.h"

namespace qx::test {
namespace {

TEST(StartCountsTest, ParsesItsLinesAndPassesOverAnythingElse) {
  // Four lines survive: gedit, wine, /big and /last. A count that is no number, a count of 0, a
  // missing executable, a repeated name and an empty line are each passed over without ending the
  // parse.
  const QByteArray bytes =
      "3\t100\t/usr/bin/gedit\n"
      "x\t1\t/bad/count\n"
      "0\t1\t/zero\n"
      "2\t1\n"                        // no executable
      "5\t200\twine C:\\a b.exe\r\n"  // a command line with blanks, CR LF
      "9\t300\t/usr/bin/gedit\n"      // the first line of a name counts
      "99999999999\t400\t/big\n"
      "\n"
      "1\t500\t/last";  // no line feed at the end
  const std::vector<StartCount> counts = ParseStartCounts(bytes);
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_EQ(counts[0].executable, "/usr/bin/gedit");
  EXPECT_EQ(counts[0].count, 3);
  EXPECT_EQ(counts[0].lastStart, 100);
  // The CR goes with the line end, while blanks and the backslash inside the command line stay.
  EXPECT_EQ(counts[1].executable, "wine C:\\a b.exe");
  // A count too large is lowered to the limit; its line is not dropped.
  EXPECT_EQ(counts[2].count, kMaxStartCount);
  EXPECT_EQ(counts[3].executable, "/last");
  EXPECT_EQ(ParseStartCounts(FormatStartCounts(counts)).size(), 4u);
}

TEST(StartCountsTest, AFileBeyondTheLimitsIsReadAsFarAsTheyGo) {
  QByteArray bytes;
  for (int i = 0; i < kMaxStartCounts + 100; ++i) {
    // Each name differs, so the result is cut by the limit on entries and not by the rule for
    // repeated names.
    bytes += "1\t1\t/app" + QByteArray::number(i) + "\n";
  }
  EXPECT_EQ(ParseStartCounts(bytes).size(), static_cast<size_t>(kMaxStartCounts));
  // Five bytes longer than the limit. The line is dropped whole, not kept with a shortened path.
  const QByteArray longLine = "1\t1\t/" + QByteArray(kMaxStartsFileBytes, 'a');
  EXPECT_TRUE(ParseStartCounts(longLine).empty());
}

TEST(StartCountsTest, CountsStartsInAFolderItMakes) {
  QTemporaryDir dir;
  // Neither state nor qxbar exists yet, so the first CountStart has to make both.
  const QString file = dir.path() + "/state/qxbar/starts";
  QString error;
  std::vector<StartCount> counts;
  // A missing file counts as an empty list, not as an error.
  EXPECT_TRUE(ReadStartCounts(file, &counts, &error));  // none yet
  EXPECT_TRUE(counts.empty());
  ASSERT_TRUE(CountStart(file, "/apps/one", &error)) << error.toStdString();
  ASSERT_TRUE(CountStart(file, "/apps/two", &error));
  ASSERT_TRUE(CountStart(file, "/apps/one", &error));
  ASSERT_TRUE(ReadStartCounts(file, &counts, &error));
  ASSERT_EQ(counts.size(), 2u);
  // The order of the entries is left open, so the one wanted is looked up by name.
  const auto one = counts[0].executable == "/apps/one" ? counts[0] : counts[1];
  EXPECT_EQ(one.count, 2);
  EXPECT_GT(one.lastStart, 1'600'000'000);
}

TEST(StartCountsTest, AFolderThatCannotBeWrittenIsTold) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  QTemporaryDir dir;
  // Read and search stay allowed but writing does not, so the folder qxbar cannot be made inside.
  ASSERT_EQ(chmod(qPrintable(dir.path()), 0500), 0);
  QString error;
  EXPECT_FALSE(CountStart(dir.path() + "/qxbar/starts", "/apps/one", &error));
  EXPECT_TRUE(error.startsWith("起動回数のファイル「")) << error.toStdString();
  chmod(qPrintable(dir.path()), 0700);
}

}  // namespace
}  // namespace qx::test
