// A swap killed at any moment, and a swap beside another program's writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <csignal>
#include <random>

#include "profile/ini_store.h"
#include "support/test_platform.h"

namespace qx::test {
namespace {

int ExitCode(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A child that swaps groups 1 and 2 until it is killed or has swapped count times.
pid_t StartSwapping(const QString& file, int count = -1) {
  const pid_t child = fork();
  if (child != 0) return child;
  for (int i = 0; count < 0 || i < count; ++i) {
    if (!SwapIniSections(QStringLiteral("Gp1"), QStringLiteral("Gp2"), file).ok) _exit(1);
  }
  _exit(0);
}

QByteArray Group(const QByteArray& name, int apps) {
  QByteArray text = "GpName=" + name + "\r\n";
  for (int k = 1; k <= apps; ++k) {
    const QByteArray n = QByteArray::number(k);
    text +=
        "AppName" + n + "=" + name + " " + n + "\r\nExeName" + n + "=/usr/bin/" + name + n + "\r\n";
  }
  return text;
}

class SwapProcessTest : public ::testing::Test {
 protected:
  QString Path() const { return dir.filePath(QStringLiteral("Gp.INI")); }
  QTemporaryDir dir;
};

TEST_F(SwapProcessTest, KilledAtAnyMomentLeavesBothGroupsWhole) {
  const QByteArray one = Group("one", 10);
  const QByteArray two = Group("two", 7);
  // Big enough that a replace takes a while, so kills land inside one.
  QByteArray filler;
  for (int g = 3; g < 2970; ++g) {
    filler += "[Gp" + QByteArray::number(g) + "]\r\n" + Group("g" + QByteArray::number(g), 1);
  }
  const QByteArray before = "[Gp1]\r\n" + one + "[Gp2]\r\n" + two + filler;
  const QByteArray after = "[Gp1]\r\n" + two + "[Gp2]\r\n" + one + filler;
  WriteFileBytes(Path(), before);

  std::mt19937 random(11);
  int swappedSeen = 0;
  for (int round = 0; round < 48; ++round) {
    const pid_t child = StartSwapping(Path());
    ASSERT_GT(child, 0);
    usleep(static_cast<useconds_t>(random() % 30'000));
    kill(child, SIGKILL);
    EXPECT_EQ(ExitCode(child), 128 + SIGKILL);
    const QByteArray bytes = FileBytes(Path());
    ASSERT_TRUE(bytes == before || bytes == after) << "round " << round << ": " << bytes.size();
    swappedSeen += bytes == after ? 1 : 0;
  }
  // The kills found both states, so they landed at many moments.
  EXPECT_GT(swappedSeen, 0);
  EXPECT_LT(swappedSeen, 48);
}

TEST_F(SwapProcessTest, LosesNoUpdateOfAnotherProgramWritingAtTheSameTime) {
  WriteFileBytes(Path(), "[Gp1]\r\nGpName=one\r\n[Gp2]\r\nGpName=two\r\n[Gp9]\r\n");
  const pid_t swapper = StartSwapping(Path(), 200);
  ASSERT_GT(swapper, 0);
  // The other program writes into both swapped groups and a third.
  for (int i = 1; i <= 100; ++i) {
    const QString key = QStringLiteral("Key%1").arg(i);
    ASSERT_TRUE(WriteIni(QStringLiteral("Gp9"), key, QString::number(i), Path()).ok);
    ASSERT_TRUE(WriteIni(QStringLiteral("Gp1"), key, QStringLiteral("x"), Path()).ok);
  }
  EXPECT_EQ(ExitCode(swapper), 0);
  for (int i = 1; i <= 100; ++i) {
    const QString key = QStringLiteral("Key%1").arg(i);
    EXPECT_EQ(ReadIni(QStringLiteral("Gp9"), key, Path()), QString::number(i));
    // Each went into whichever group was number 1 then; it is in one of them.
    const QString inOne = ReadIni(QStringLiteral("Gp1"), key, Path());
    const QString inTwo = ReadIni(QStringLiteral("Gp2"), key, Path());
    EXPECT_TRUE(inOne == "x" || inTwo == "x") << i;
  }
  // 200 swaps, an even number: the names are back in their places.
  EXPECT_EQ(ReadIni(QStringLiteral("Gp1"), QStringLiteral("GpName"), Path()), "one");
}

}  // namespace
}  // namespace qx::test
