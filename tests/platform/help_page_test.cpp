/*
 * Checks that OpenInBrowser turns down a path with no file behind it, and a folder, and puts the
 * refused path in the error text.
 */
#include "platform/gio/help_page.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace qx {
namespace {

TEST(OpenInBrowserTest, AMissingPageIsToldWithItsPath) {
  QTemporaryDir folder;
  const QString page = folder.path() + "/QxBar.html";
  QString error;
  EXPECT_FALSE(OpenInBrowser(page, &error));
  EXPECT_TRUE(error.contains(page));
  EXPECT_FALSE(OpenInBrowser(folder.path(), &error));  // a folder is no page
  EXPECT_TRUE(error.contains(folder.path()));
}

}  // namespace
}  // namespace qx
