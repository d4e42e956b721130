// Other processes: a writer killed at any moment, and two writers at once.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "profile_fixture.h"

namespace qx::testing {
namespace {

const QString kCounterSection = QStringLiteral("Gp1");
const QString kCounter = QStringLiteral("Counter");

// A child that increments the counter until it is killed.
pid_t StartCounting(const QString& file) {
  const pid_t child = fork();
  if (child != 0) return child;
  for (;;) {
    const int n = ReadIni(kCounterSection, kCounter, file).toInt();
    if (!WriteIni(kCounterSection, kCounter, QString::number(n + 1), file).ok) _exit(1);
  }
}

// A child that writes keys <prefix>1 .. <prefix>count, each once.
pid_t StartWritingKeys(const QString& file, const QString& prefix, int count) {
  const pid_t child = fork();
  if (child != 0) return child;
  for (int i = 1; i <= count; ++i) {
    const QString key = prefix + QString::number(i);
    if (!WriteIni(QStringLiteral("Gp2"), key, QString::number(i * 7), file).ok) _exit(1);
  }
  _exit(0);
}

int ExitCode(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

using ProcessTest = ProfileTest;

TEST_F(ProcessTest, WriterKilledAtAnyMomentLeavesAWholeFile) {
  // Big enough that a replace takes a while, so kills land inside one.
  QByteArray filler;
  for (int g = 3; g < 3000; ++g) {
    filler += "[Gp" + QByteArray::number(g) + "]\r\nGpName=group " + QByteArray::number(g) +
              "\r\nIconName=C:\\icons\\" + QByteArray::number(g) + ".ico\r\nIconNo=0\r\n";
  }
  const QByteArray prefix = "; head\r\n[Gp1]\r\nGpName=one\r\nCounter=";
  const QByteArray suffix = "\r\nIconNo=1\r\n" + filler;
  Put(prefix + "0" + suffix);

  std::mt19937 random(7);
  int last = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = StartCounting(Path());
    ASSERT_GT(child, 0);
    usleep(static_cast<useconds_t>(random() % 40'000));
    kill(child, SIGKILL);
    EXPECT_EQ(ExitCode(child), 128 + SIGKILL);

    const QByteArray bytes = Bytes();
    ASSERT_TRUE(bytes.startsWith(prefix) && bytes.endsWith(suffix)) << "round " << round;
    const QByteArray digits =
        bytes.mid(prefix.size(), bytes.size() - prefix.size() - suffix.size());
    bool isNumber = false;
    const int counter = digits.toInt(&isNumber);
    ASSERT_TRUE(isNumber) << digits.toStdString();
    EXPECT_GE(counter, last);
    last = counter;
  }
  EXPECT_GT(last, 0);
  // Whatever temporary a kill left behind goes with the next write.
  ASSERT_TRUE(WriteIni(kCounterSection, QStringLiteral("Done"), QStringLiteral("1"), Path()).ok);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.INI")});
}

TEST_F(ProcessTest, TwoWritersAtOnceLoseNothing) {
  constexpr int kWrites = 2000;
  Put("[Gp1]\r\nGpName=x\r\n");
  const pid_t bar = StartWritingKeys(Path("Gp.INI"), QStringLiteral("AppName"), kWrites);
  const pid_t preset = StartWritingKeys(Path("gp.ini"), QStringLiteral("ExeName"), kWrites);
  ASSERT_GT(bar, 0);
  ASSERT_GT(preset, 0);
  EXPECT_EQ(ExitCode(bar), 0);
  EXPECT_EQ(ExitCode(preset), 0);

  int missing = 0;
  for (int i = 1; i <= kWrites; ++i) {
    const QString expected = QString::number(i * 7);
    for (const char* base : {"AppName", "ExeName"}) {
      const QString key = QString::fromLatin1(base) + QString::number(i);
      if (ReadIni(QStringLiteral("Gp2"), key, Path()) != expected) ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(ReadIni(QStringLiteral("Gp1"), QStringLiteral("GpName"), Path()), QStringLiteral("x"));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.INI")});
}

}  // namespace
}  // namespace qx::testing
