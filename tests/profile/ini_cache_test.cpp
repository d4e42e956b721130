// The read cache: every change to the file is seen at once, and it stays small.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "profile/ini_limits.h"
#include "profile_fixture.h"

namespace qx::testing {
namespace {

const QString kA = QStringLiteral("A");
const QString kK = QStringLiteral("k");

class CacheTest : public ProfileTest {
 protected:
  // Overwrites the file in place, as an editor that does not rename would.
  void Overwrite(const QByteArray& bytes) {
    const int fd = open(QFile::encodeName(Path()).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0), bytes.size());
    close(fd);
  }
  void SetTimes(const struct stat& status) {
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(Path()).constData(), times, 0), 0);
  }
};

TEST_F(CacheTest, ChangeOfTheSameSizeWithinTheSameClockTickIsSeen) {
  Put("[A]\r\nk=1\r\n");
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("1"));
  Overwrite("[A]\r\nk=2\r\n");
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("2"));
}

TEST_F(CacheTest, ChangeThatRestoresTheModificationTimeIsSeen) {
  Put("[A]\r\nk=1\r\n");
  struct stat old = Status();
  old.st_mtim.tv_sec -= 60;  // an old file, whose identity the cache trusts on its own
  SetTimes(old);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("1"));
  EXPECT_EQ(ini::SharedCache().FileCount(), 1);
  Overwrite("[A]\r\nk=2\r\n");
  SetTimes(old);  // same inode, size and mtime; only the change time differs
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("2"));
}

TEST_F(CacheTest, FileReplacedByAnotherProgramIsSeen) {
  Put("[A]\r\nk=1\r\n");
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("1"));
  Put("[A]\r\nk=2\r\n", QStringLiteral("new.ini"));
  ASSERT_EQ(
      rename(QFile::encodeName(Path("new.ini")).constData(), QFile::encodeName(Path()).constData()),
      0);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("2"));
  ASSERT_TRUE(QFile::remove(Path()));
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString());
}

TEST_F(CacheTest, OwnWritesAreSeen) {
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(WriteIni(kA, kK, QString::number(i), Path()).ok);
    ASSERT_EQ(ReadIni(kA, kK, Path()), QString::number(i));
  }
  ASSERT_TRUE(DeleteIniKey(kA, kK, Path()).ok);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString());
}

TEST_F(CacheTest, StaysBounded) {
  for (int i = 0; i < 3 * ini::kMaxCachedFiles; ++i) {
    const QString name = QStringLiteral("f%1.ini").arg(i);
    Put("[A]\r\nk=" + QByteArray::number(i) + "\r\n", name);
    ASSERT_EQ(ReadIni(kA, kK, Path(name)), QString::number(i));
  }
  EXPECT_LE(ini::SharedCache().FileCount(), ini::kMaxCachedFiles);
  EXPECT_LE(ini::SharedCache().ByteCount(), ini::kMaxCachedBytes);
}

}  // namespace
}  // namespace qx::testing
