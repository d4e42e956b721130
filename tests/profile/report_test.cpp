/*
 * Checks what the user sees of a failed profile write: WriteIni fails for real on a missing
 * folder, ReportIniFailure turns that result into a message, and FakeDialogs records it instead of
 * showing it.
 */
#include "profile/report.h"

#include <gtest/gtest.h>

#include "platform/fake/fakes.h"

namespace qx {
namespace {

TEST(ReportIniFailure, ShowsOneStopMessageNamingFileAndReason) {
  FakeDialogs dialogs;
  const IniResult failed = WriteIni(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"),
                                    QStringLiteral("/nonexistent-qx/Gp.INI"));
  ASSERT_FALSE(failed.ok);
  ReportIniFailure(dialogs, failed);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const ShownMessage& shown = dialogs.messages.front();
  EXPECT_EQ(shown.title, QStringLiteral("QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ"));
  EXPECT_EQ(shown.style, kMbStop);
  EXPECT_EQ(shown.text,
            QStringLiteral("設定ファイルに書き込めませんでした。\n/nonexistent-qx/Gp.INI\n") +
                failed.reason);
  EXPECT_TRUE(failed.reason.contains(QStringLiteral("/nonexistent-qx")));
}

TEST(ReportIniFailure, ShowsNothingOnSuccess) {
  FakeDialogs dialogs;
  // A default IniResult counts as success, so no dialog may appear.
  ReportIniFailure(dialogs, IniResult{});
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace qx
