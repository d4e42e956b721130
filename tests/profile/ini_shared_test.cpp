// Profiles that the writer may write but not replace: owned by someone
// else, in a folder it cannot write or that only grows; and reads that
// must say why they give nothing.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include "profile/ini_limits.h"
#include "profile_fixture.h"

namespace qx::testing {
namespace {

const QString kA = QStringLiteral("A");
const QString kK = QStringLiteral("k");
const QByteArray kOld("[A]\r\nk=old\r\nj=kept\r\n");
const QByteArray kNew("[A]\r\nk=new\r\nj=kept\r\n");

// A group that the owner of the shared folder and the writer share.
constexpr gid_t kFamily = 4470;
constexpr uid_t kOtherOwner = 4471;

QByteArray Local(const QString& path) { return QFile::encodeName(path); }

// Sets or clears the append-only attribute; false where the file system
// or the user cannot.
bool SetAppendOnly(const QString& folder, bool on) {
  const int fd = open(Local(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return ok;
}

class SharedTest : public ProfileTest {
 protected:
  void TearDown() override {
    SetAppendOnly(Folder(), false);
    chmod(Local(Folder()).constData(), 0700);
    chmod(Local(Folder() + "/real").constData(), 0700);
  }

  // No temporary file and no kept copy anywhere.
  void ExpectNoLitter(const QStringList& expected = {QStringLiteral("Gp.INI")}) {
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(KeptCopies(), QStringList());
  }
};

TEST_F(SharedTest, GroupMemberWritesAFileOwnedBySomeoneElseInASharedFolder) {
  QX_SKIP_UNLESS_SUPERUSER();
  // The family's folder: setgid, so new files take its group.
  Put(kOld);
  ASSERT_EQ(chown(Local(Folder()).constData(), 0, kFamily), 0);
  ASSERT_EQ(chmod(Local(Folder()).constData(), 02775), 0);
  ASSERT_EQ(chown(Local(Path()).constData(), kOtherOwner, kFamily), 0);
  ASSERT_EQ(chmod(Local(Path()).constData(), 0664), 0);
  const ino_t inode = Status().st_ino;

  const int code = RunAsNobody(
      [&] {
        const IniResult result = WriteIni(kA, kK, QStringLiteral("new"), Path());
        if (!result.ok) fprintf(stderr, "%s\n", result.error.toUtf8().constData());
        return result.ok ? 0 : 1;
      },
      {kFamily});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Bytes(), kNew);
  // The owner keeps the file as it was: written where it is.
  const struct stat after = Status();
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_EQ(after.st_uid, kOtherOwner);
  EXPECT_EQ(after.st_gid, kFamily);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  ExpectNoLitter();
}

TEST_F(SharedTest, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
  Put(kOld);
  ASSERT_EQ(chmod(Local(Folder()).constData(), 0555), 0);
  const ino_t inode = Status().st_ino;
  const IniResult result = WriteIni(kA, kK, QStringLiteral("new"), Path());
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(Bytes(), kNew);
  EXPECT_EQ(Status().st_ino, inode);
  // Shorter content leaves no tail of the old.
  ASSERT_TRUE(DeleteIniKey(kA, QStringLiteral("j"), Path()).ok);
  EXPECT_EQ(Bytes(), QByteArray("[A]\r\nk=new\r\n"));
  EXPECT_EQ(ReadIni(kA, QStringLiteral("j"), Path()), QString());
  ExpectNoLitter();
}

TEST_F(SharedTest, LinkIntoAReadOnlyFolderIsWrittenAtItsTarget) {
  ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("real")));
  Put(kOld, QStringLiteral("real/target.ini"));
  ASSERT_EQ(chmod(Local(Folder() + "/real").constData(), 0555), 0);
  ASSERT_EQ(symlink("real/target.ini", Local(Path()).constData()), 0);
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("new"), Path()).ok);
  EXPECT_TRUE(S_ISLNK(Status().st_mode));
  EXPECT_EQ(Bytes(QStringLiteral("real/target.ini")), kNew);
  EXPECT_EQ(QDir(Folder() + "/real").entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("target.ini")});
}

TEST_F(SharedTest, ReadOnlyFolderStillRefusesANewFileAndAReadOnlyFile) {
  ASSERT_EQ(chmod(Local(Folder()).constData(), 0555), 0);
  const IniResult create = WriteIni(kA, kK, QStringLiteral("v"), Path());
  EXPECT_FALSE(create.ok);
  EXPECT_TRUE(create.reason.contains(QStringLiteral("フォルダー"))) << create.reason.toStdString();
  chmod(Local(Folder()).constData(), 0700);
  Put(kOld);
  ASSERT_EQ(chmod(Local(Path()).constData(), 0444), 0);
  ASSERT_EQ(chmod(Local(Folder()).constData(), 0555), 0);
  EXPECT_FALSE(WriteIni(kA, kK, QStringLiteral("v"), Path()).ok);
  EXPECT_EQ(Bytes(), kOld);
}

TEST_F(SharedTest, AppendOnlyFolderIsWrittenWithoutLitter) {
  Put(kOld);
  Put("partial", QStringLiteral(".Gp.INI.qxtmp-AbC123"));
  if (!SetAppendOnly(Folder(), true)) GTEST_SKIP() << "cannot make the folder append-only here";
  const IniResult result = WriteIni(kA, kK, QStringLiteral("new"), Path());
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(Bytes(), kNew);
  // A new file in such a folder is made where it stays.
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("v"), Path("Pg.INI")).ok);
  EXPECT_EQ(Bytes(QStringLiteral("Pg.INI")), QByteArray("[A]\r\nk=v\r\n"));
  ExpectNoLitter(
      {QStringLiteral(".Gp.INI.qxtmp-AbC123"), QStringLiteral("Gp.INI"), QStringLiteral("Pg.INI")});
  // The leftover could not go; the first write that may remove it does.
  ASSERT_TRUE(SetAppendOnly(Folder(), false));
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("newer"), Path()).ok);
  ExpectNoLitter({QStringLiteral("Gp.INI"), QStringLiteral("Pg.INI")});
}

TEST_F(SharedTest, CopyLeftByAKilledWriteInPlaceIsWhatReadsAndWritesSee) {
  // A write in place that was killed after keeping the old text and
  // while the new one was half written.
  Put("[A]\r\nk=ne");
  const struct stat status = Status();
  const QString copy = QStringLiteral(".Gp.INI.qxkeep-%1-%2").arg(status.st_dev).arg(status.st_ino);
  Put(kOld, copy);
  EXPECT_EQ(ReadIni(QStringLiteral("a"), QStringLiteral("j"), Path()), QStringLiteral("kept"));
  ASSERT_TRUE(WriteIni(kA, QStringLiteral("x"), QStringLiteral("1"), Path()).ok);
  EXPECT_EQ(Bytes(), kOld + "x=1\r\n");
  ExpectNoLitter();
}

TEST_F(SharedTest, ReaderWaitsForAWriteInPlaceToFinish) {
  Put(kOld);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A writer in place, between the old and the new bytes.
    const int fd = open(Local(Path()).constData(), O_RDWR);
    flock(fd, LOCK_EX);
    (void)!pwrite(fd, "[A]\r\nk=ha", 10, 0);
    (void)!ftruncate(fd, 10);
    (void)!write(ready[1], "x", 1);
    usleep(300'000);
    (void)!pwrite(fd, kNew.constData(), static_cast<size_t>(kNew.size()), 0);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("new"));
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(SharedTest, CheckedReadSaysWhyItGivesNothing) {
  const IniValue missing = ReadIniChecked(kA, kK, Path());
  EXPECT_TRUE(missing.result.ok);
  EXPECT_EQ(missing.value, QString());
  Put(kOld);
  const IniValue found = ReadIniChecked(kA, QStringLiteral("J"), Path());
  EXPECT_TRUE(found.result.ok);
  EXPECT_EQ(found.value, QStringLiteral("kept"));

  Put("[A]\r\nk=1\r\n" + QByteArray(ini::kMaxFileBytes, ';'));
  const IniValue large = ReadIniChecked(kA, kK, Path());
  EXPECT_FALSE(large.result.ok);
  EXPECT_TRUE(large.result.reason.contains(QStringLiteral("大きすぎ")))
      << large.result.reason.toStdString();
  EXPECT_TRUE(large.result.error.contains(QStringLiteral("読めません")))
      << large.result.error.toStdString();
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString());
}

TEST_F(SharedTest, UnreadableFileIsAFailedReadForAnotherUser) {
  QX_SKIP_UNLESS_SUPERUSER();
  Put(kOld);
  ASSERT_EQ(chmod(Local(Folder()).constData(), 0755), 0);
  ASSERT_EQ(chmod(Local(Path()).constData(), 0), 0);
  const int code = RunAsNobody([&] {
    const IniValue read = ReadIniChecked(kA, kK, Path());
    const bool told = !read.result.ok && read.value.isEmpty() &&
                      read.result.reason.contains(QStringLiteral("拒否")) &&
                      ReadIni(kA, kK, Path()).isEmpty();
    return told ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace qx::testing
