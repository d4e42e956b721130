#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/linux/instance_guard.h"
#include "platform/linux/program_paths.h"

namespace qx::test {
namespace {

TEST(ProgramFolder, WritableFolderHoldsTheProfile) {
  QTemporaryDir folder;
  EXPECT_EQ(ProfileFolderFor(folder.path()), folder.path());
}

TEST(ProgramFolder, FolderThatCannotBeWrittenFallsBackToTheConfigFolder) {
  QTemporaryDir config;
  const QByteArray before = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  EXPECT_EQ(ProfileFolderFor("/no/such/folder"), config.path() + "/qxbar");
  EXPECT_TRUE(QDir(config.path() + "/qxbar").exists());
  qputenv("XDG_CONFIG_HOME", before);
}

TEST(ProgramFolder, DataIsFoundBesideTheProgramThenInstalledThenInTheSources) {
  QTemporaryDir root;
  QDir(root.path()).mkpath("bin");
  QDir(root.path()).mkpath("share/qxbar/windows");
  QDir(root.path()).mkpath("src/windows");
  const QString bin = root.path() + "/bin";
  EXPECT_EQ(DataFolderFor(bin, "windows", root.path() + "/src"),
            root.path() + "/share/qxbar/windows");
  QDir(root.path()).mkpath("bin/windows");
  EXPECT_EQ(DataFolderFor(bin, "windows", root.path() + "/src"), bin + "/windows");
  EXPECT_EQ(DataFolderFor(bin, "QxBar.html", root.path() + "/src"), bin + "/QxBar.html");
  QDir(root.path()).rmpath("bin/windows");
  QDir(root.path()).rmpath("share/qxbar/windows");
  EXPECT_EQ(DataFolderFor(bin, "windows", root.path() + "/src"), root.path() + "/src/windows");
}

TEST(SingleInstance, OneBarPerProfileFolder) {
  QTemporaryDir first;
  QTemporaryDir second;
  auto held = ClaimFolderLock(first.path());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(ClaimFolderLock(first.path()), nullptr);
  EXPECT_EQ(ClaimFolderLock(first.path() + "/."), nullptr);  // the same folder spelt otherwise
  EXPECT_NE(ClaimFolderLock(second.path()), nullptr);
  held.reset();
  EXPECT_NE(ClaimFolderLock(first.path()), nullptr);
}

}  // namespace
}  // namespace qx::test
