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
    const IniResult result = WriteIni(QStringLiteral("Gp2"), key, QString::number(i * 7), file);
    if (!result.ok) {
      fprintf(stderr, "%s\n", result.error.toUtf8().constData());
      _exit(1);
    }
  }
  _exit(0);
}

int ExitCode(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

using ProcessTest = ProfileTest;

// A profile big enough that a write takes a while, so kills land inside one.
struct CounterFile {
  QByteArray prefix = "; head\r\n[Gp1]\r\nGpName=one\r\nCounter=";
  QByteArray suffix;
  CounterFile() {
    suffix = "\r\nIconNo=1\r\n";
    for (int g = 3; g < 3000; ++g) {
      suffix += "[Gp" + QByteArray::number(g) + "]\r\nGpName=group " + QByteArray::number(g) +
                "\r\nIconName=C:\\icons\\" + QByteArray::number(g) + ".ico\r\nIconNo=0\r\n";
    }
  }
  // The counter of whole contents; -1 for anything else.
  int CounterIn(const QByteArray& bytes) const {
    if (!bytes.startsWith(prefix) || !bytes.endsWith(suffix)) return -1;
    bool isNumber = false;
    const int counter =
        bytes.mid(prefix.size(), bytes.size() - prefix.size() - suffix.size()).toInt(&isNumber);
    return isNumber ? counter : -1;
  }
};

class KillTest : public ProfileTest {
 protected:
  void TearDown() override { chmod(QFile::encodeName(Folder()).constData(), 0700); }

  // Kills counting writers at random moments; after each kill the file, or
  // the copy that the next read and write go by, is whole.
  void KillWritersAtRandom(bool inPlace) {
    const CounterFile counterFile;
    Put(counterFile.prefix + "0" + counterFile.suffix);
    // A folder the writer may not change: the file is written where it is.
    if (inPlace) {
      ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
    }

    std::mt19937 random(7);
    int last = 0;
    for (int round = 0; round < 40; ++round) {
      const pid_t child = StartCounting(Path());
      ASSERT_GT(child, 0);
      usleep(static_cast<useconds_t>(random() % 40'000));
      kill(child, SIGKILL);
      EXPECT_EQ(ExitCode(child), 128 + SIGKILL);

      ini::SharedCache().Clear();
      bool isNumber = false;
      const int counter = ReadIni(kCounterSection, kCounter, Path()).toInt(&isNumber);
      ASSERT_TRUE(isNumber) << "round " << round;
      EXPECT_GE(counter, last);
      if (!inPlace) {
        EXPECT_EQ(counterFile.CounterIn(Bytes()), counter) << "round " << round;
      }
      // Writing what was read puts back whatever the kill left half done.
      ASSERT_TRUE(WriteIni(kCounterSection, kCounter, QString::number(counter), Path()).ok);
      ASSERT_EQ(counterFile.CounterIn(Bytes()), counter) << "round " << round;
      last = counter;
    }
    EXPECT_GT(last, 0);
    // Whatever temporary a kill left behind goes with the next write.
    ASSERT_TRUE(WriteIni(kCounterSection, QStringLiteral("Done"), QStringLiteral("1"), Path()).ok);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.INI")});
    EXPECT_EQ(KeptCopies(), QStringList());
  }
};

TEST_F(KillTest, WriterKilledAtAnyMomentLeavesAWholeFile) { KillWritersAtRandom(false); }

TEST_F(KillTest, WriterInPlaceKilledAtAnyMomentLeavesAWholeFileOrCopy) {
  KillWritersAtRandom(true);
}

TEST_F(KillTest, ReadersNeverSeeAHalfWrittenFileInPlace) {
  const CounterFile counterFile;
  Put(counterFile.prefix + "0" + counterFile.suffix);
  ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
  const pid_t child = StartCounting(Path());
  ASSERT_GT(child, 0);
  int last = 0;
  int changes = 0;
  for (int i = 0; i < 100; ++i) {
    ini::SharedCache().Clear();
    bool isNumber = false;
    const int counter = ReadIni(kCounterSection, kCounter, Path()).toInt(&isNumber);
    ASSERT_TRUE(isNumber) << "read " << i;
    ASSERT_GE(counter, last);
    if (counter != last) ++changes;
    last = counter;
  }
  kill(child, SIGKILL);
  ExitCode(child);
  EXPECT_GT(changes, 0);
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
