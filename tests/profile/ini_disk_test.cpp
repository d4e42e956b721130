// The replace on disk: atomic, permissions and links kept, failures leave
// the file alone; and files that are broken or not files at all.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "profile/ini_file.h"
#include "profile/ini_limits.h"
#include "profile_fixture.h"

namespace qx::testing {
namespace {

// Checks what WriteIni, the delete calls and FlushIni do to the real file system, using POSIX
// calls to set up modes, links, locks and limits that Qt does not offer. DiskTest covers
// replacement by rename, locking and refusals, and most refusals go through ExpectRefused, which
// needs a folder holding just Gp.INI with kOld in it. MalformedTest covers oversized files, too
// many lines, and a FIFO or folder where the file should be. Two tests fork, because a resource
// limit or a competing writer needs a process of its own.
const QString kA = QStringLiteral("A");
const QString kK = QStringLiteral("k");
const QByteArray kOld("[A]\r\nk=old\r\n");
const QByteArray kBom("\xEF\xBB\xBF");

// The bytes POSIX calls take as a path. The result is a temporary, so its constData() is valid
// only within the call it is passed to.
QByteArray Local(const QString& path) { return QFile::encodeName(path); }

class DiskTest : public ProfileTest {
 protected:
  // Runs even when an ASSERT has ended the test early, so changed modes and waits do not reach
  // later tests.
  void TearDown() override {
    // A folder left at 0555 would not let its entries be removed.
    chmod(Local(Folder()).constData(), 0700);
    // The lock wait belongs to the process, not to the fixture, so a shortened one would last into
    // the next test.
    ini::SetLockWait(std::chrono::milliseconds(5000));
  }

  // Asserts that a failed write named the file, gave a reason and left
  // the folder exactly as it was.
  void ExpectRefused(const IniResult& result, const QString& reasonPart) {
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(result.file)) << result.error.toStdString();
    EXPECT_TRUE(result.reason.contains(reasonPart)) << result.reason.toStdString();
    EXPECT_EQ(Bytes(), kOld);
    // Entries() lists dot-files too, so a temporary file left by the failed write would show here.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.INI")});
  }
};

TEST_F(DiskTest, WriteReplacesTheFileAndKeepsItsPermissions) {
  Put(kOld);
  ASSERT_EQ(chmod(Local(Path()).constData(), 0640), 0);
  const ino_t before = Status().st_ino;
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("new"), Path()).ok);
  const struct stat after = Status();
  EXPECT_NE(after.st_ino, before);  // a new file renamed into place
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.INI")});  // no temporary left
}

TEST_F(DiskTest, NewFileGetsTheUsualPermissions) {
  // The umask is fixed so that the result does not depend on the caller's: 0666 without 022 is
  // 0644. It is process-wide and is put back right after the write.
  const mode_t mask = umask(022);
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("v"), Path()).ok);
  umask(mask);
  EXPECT_EQ(Status().st_mode & 07777, 0644u);
}

TEST_F(DiskTest, OwnerIsKeptWhenAllowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
  Put(kOld);
  // User and group get different numbers, so mixing them up would be noticed.
  ASSERT_EQ(chown(Local(Path()).constData(), 4321, 4322), 0);
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("new"), Path()).ok);
  EXPECT_EQ(Status().st_uid, 4321u);
  EXPECT_EQ(Status().st_gid, 4322u);
}

TEST_F(DiskTest, LinkIsUpdatedAtItsTargetAndStaysALink) {
  ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("real")));
  Put(kOld, QStringLiteral("real/target.ini"));
  // A relative target is resolved from the link's own folder, not from the current directory.
  ASSERT_EQ(symlink("real/target.ini", Local(Path()).constData()), 0);
  // The lower-case name must first find Gp.INI and then follow it as a link.
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("new"), Path("gp.ini")).ok);
  EXPECT_TRUE(S_ISLNK(Status().st_mode));
  EXPECT_EQ(Bytes(QStringLiteral("real/target.ini")), QByteArray("[A]\r\nk=new\r\n"));
  // Hidden files are included to show that no temporary file stays beside the target.
  EXPECT_EQ(QDir(Folder() + "/real").entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("target.ini")});
}

TEST_F(DiskTest, DanglingLinkCreatesItsTarget) {
  ASSERT_EQ(symlink("made.ini", Local(Path()).constData()), 0);
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("v"), Path()).ok);
  EXPECT_TRUE(S_ISLNK(Status().st_mode));
  EXPECT_EQ(Bytes(QStringLiteral("made.ini")), QByteArray("[A]\r\nk=v\r\n"));
}

TEST_F(DiskTest, LinkLoopIsAnError) {
  // The link points to itself, so resolving it never reaches a file. A read gives empty text,
  // while a write must report the loop.
  ASSERT_EQ(symlink("Gp.INI", Local(Path()).constData()), 0);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString());
  const IniResult result = WriteIni(kA, kK, QStringLiteral("v"), Path());
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.reason.contains(QStringLiteral("循環"))) << result.reason.toStdString();
}

TEST_F(DiskTest, ReadOnlyFileIsRefused) {
  Put(kOld);
  // A rename needs write permission on the folder, not on the file it replaces, so a read-only
  // file is refused only if the writer checks for it.
  ASSERT_EQ(chmod(Local(Path()).constData(), 0444), 0);
  ExpectRefused(WriteIni(kA, kK, QStringLiteral("new"), Path()), QStringLiteral("Gp.INI"));
  ExpectRefused(DeleteIniKey(kA, kK, Path()), QStringLiteral("Gp.INI"));
  // Deleting what is not there changes nothing, so there is nothing to refuse.
  EXPECT_TRUE(DeleteIniKey(kA, QStringLiteral("none"), Path()).ok);
}

TEST_F(DiskTest, ReadOnlyFileInAReadOnlyFolderIsRefused) {
  Put(kOld);
  ASSERT_EQ(chmod(Local(Path()).constData(), 0444), 0);
  ASSERT_EQ(chmod(Local(Folder()).constData(), 0555), 0);
  ExpectRefused(WriteIni(kA, kK, QStringLiteral("new"), Path()), QStringLiteral("Gp.INI"));
  ExpectRefused(DeleteIniSection(kA, Path()), QStringLiteral("Gp.INI"));
}

TEST_F(DiskTest, MissingFolderIsRefused) {
  const QString file = Folder() + "/none/Gp.INI";
  const IniResult result = WriteIni(kA, kK, QStringLiteral("v"), file);
  EXPECT_FALSE(result.ok);
  // The result carries the path as it was asked for, even though nothing could be opened.
  EXPECT_EQ(result.file, file);
  EXPECT_TRUE(result.reason.contains(QStringLiteral("ありません"))) << result.reason.toStdString();
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(DiskTest, FullDiskLeavesTheOldFile) {
  // A file size limit makes write() fail the way a full disk does.
  Put(kOld);
  // The size limit applies to a whole process and would also hit the test runner's own output, so
  // it is set in a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of SIGXFSZ ends the process. Once it is ignored, write() returns an error
    // that WriteIni can report.
    signal(SIGXFSZ, SIG_IGN);
    // The old file has 12 bytes and the new one would have 209, so the write passes 64 bytes
    // partway through.
    const rlimit limit{64, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    const IniResult result = WriteIni(kA, kK, QString(200, u'x'), Path());
    // _exit skips destructors and GoogleTest's own ending, so the child does not clean up the
    // folder the parent still uses. The exit code carries the verdict.
    _exit(!result.ok && result.reason.contains(QStringLiteral("書き込めません")) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Bytes(), kOld);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.INI")});
}

TEST_F(DiskTest, TemporaryLeftByAKilledWriterIsRemoved) {
  Put(kOld);
  // A temporary file has a dot, the profile's name, ".qxtmp-" and a suffix. Only leftovers of the
  // profile being written are removed, so the one for Pg.INI must stay.
  Put("partial", QStringLiteral(".Gp.INI.qxtmp-AbC123"));
  Put("other", QStringLiteral(".Pg.INI.qxtmp-AbC123"));
  ASSERT_TRUE(WriteIni(kA, kK, QStringLiteral("new"), Path()).ok);
  EXPECT_EQ(Entries(),
            (QStringList{QStringLiteral(".Pg.INI.qxtmp-AbC123"), QStringLiteral("Gp.INI")}));
}

TEST_F(DiskTest, WriteWaitsForTheLockAndLosesNothing) {
  Put(kOld);
  // The pipe tells the parent that the child holds the lock; without it the parent might write
  // first and never have to wait.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Another writer: holds the folder lock while it replaces the file.
    const int folder = open(Local(Folder()).constData(), O_RDONLY | O_DIRECTORY);
    flock(folder, LOCK_EX);
    (void)!write(ready[1], "x", 1);
    // Long enough for the parent to meet the lock, and well below the 5000 ms wait.
    usleep(300'000);
    const QByteArray other = Local(Path("other.tmp"));
    const int fd = open(other.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    (void)!write(fd, "[A]\r\nk=old\r\nj=child\r\n", 21);
    close(fd);
    rename(other.constData(), Local(Path()).constData());
    // Ending the process closes the folder descriptor, which releases the lock.
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const IniResult result = WriteIni(kA, kK, QStringLiteral("new"), Path());
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  // j=child survives only if WriteIni reads the file after it gets the lock. Contents read earlier
  // would bring back the version without it.
  EXPECT_EQ(Bytes(), QByteArray("[A]\r\nk=new\r\nj=child\r\n"));
}

TEST_F(DiskTest, LockHeldTooLongIsAnError) {
  Put(kOld);
  // flock belongs to the open file description, so this separate open blocks WriteIni even within
  // the same process.
  const int folder = open(Local(Folder()).constData(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  ini::SetLockWait(std::chrono::milliseconds(100));
  ExpectRefused(WriteIni(kA, kK, QStringLiteral("new"), Path()), QStringLiteral("使用中"));
  close(folder);
  EXPECT_TRUE(WriteIni(kA, kK, QStringLiteral("new"), Path()).ok);
}

TEST_F(DiskTest, FlushSucceedsOnWrittenAndMissingFiles) {
  // Nothing has been written yet: flushing a missing file succeeds.
  EXPECT_TRUE(FlushIni(Path()).ok);
  Put(kOld);
  EXPECT_TRUE(FlushIni(Path("gp.ini")).ok);
  EXPECT_TRUE(Entries() == QStringList{QStringLiteral("Gp.INI")});
}

using MalformedTest = ProfileTest;

TEST_F(MalformedTest, HugeLineIsReadAround) {
  const QByteArray line(1 << 20, 'z');
  Put("[A]\r\nlong=" + line + "\r\nk=1\r\n" + line + "\r\n[B]\r\nj=2\r\n");
  // The value has 1,048,576 bytes, and a read returns at most 4095 of them.
  EXPECT_EQ(ReadIni(kA, QStringLiteral("long"), Path()).size(), 4095);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("1"));
  EXPECT_EQ(ReadIni(QStringLiteral("B"), QStringLiteral("j"), Path()), QStringLiteral("2"));
  ASSERT_TRUE(WriteIni(QStringLiteral("B"), QStringLiteral("j"), QStringLiteral("3"), Path()).ok);
  EXPECT_EQ(ReadIni(QStringLiteral("B"), QStringLiteral("j"), Path()), QStringLiteral("3"));
}

TEST_F(MalformedTest, FileOverTheLimitReadsEmptyAndRefusesWrites) {
  QByteArray bytes = "[A]\r\nk=1\r\n";
  // 52,428,800 semicolons, which with the ten bytes before them take the file over the limit.
  bytes += QByteArray(50 << 20, ';');
  Put(bytes);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString());
  const IniResult result = WriteIni(kA, kK, QStringLiteral("2"), Path());
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.reason.contains(QStringLiteral("大きすぎ"))) << result.reason.toStdString();
  EXPECT_EQ(Status().st_size, bytes.size());
}

TEST_F(MalformedTest, WriteThatWouldPassTheLimitIsRefused) {
  // The file is 89 bytes under the limit. The new line takes 204 bytes, which would put it 115
  // over.
  Put("[A]\r\nbig=" + QByteArray(ini::kMaxFileBytes - 100, 'b') + "\r\n");
  const IniResult result = WriteIni(kA, kK, QString(200, u'v'), Path());
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.reason.contains(QStringLiteral("大きく"))) << result.reason.toStdString();
}

TEST_F(MalformedTest, FileOfTooManyLinesReadsEmptyAndRefusesWrites) {
  // Two lines plus kMaxLines empty ones, so the file is two lines over the limit.
  Put("[A]\r\nk=1\r\n" + QByteArray(ini::kMaxLines, '\n'));
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString());
  const IniResult result = WriteIni(kA, kK, QStringLiteral("2"), Path());
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.reason.contains(QStringLiteral("行"))) << result.reason.toStdString();
}

TEST_F(MalformedTest, LineLimitCountsALastLineWithoutItsEnd) {
  const QByteArray head = "[A]\r\nk=1\r\n";
  // Together with the two lines of head this makes kMaxLines - 1, leaving room for exactly one
  // more line.
  const QByteArray fill(ini::kMaxLines - 3, '\n');
  const struct {
    QByteArray file;
    const char* expected;
  } cases[] = {
      {head + fill + "\n", "1"},         // just at the limit
      {head + fill + "j=2", "1"},        // so, without its line end
      {head + fill + "\nj=2", ""},       // one more
      {kBom + head + fill + "\n", "1"},  // the mark is no line
  };
  for (const auto& c : cases) {
    Put(c.file);
    EXPECT_EQ(ReadIni(kA, kK, Path()), QString::fromLatin1(c.expected)) << c.file.right(6).data();
  }
}

TEST_F(MalformedTest, FifoOrFolderInPlaceOfTheFileNeverBlocks) {
  // Opening a FIFO that has no writer normally blocks, so a plain open for reading would hang
  // here.
  ASSERT_EQ(mkfifo(Local(Path()).constData(), 0644), 0);
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString());
  EXPECT_FALSE(WriteIni(kA, kK, QStringLiteral("v"), Path()).ok);
  ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("Pg.INI")));
  EXPECT_EQ(ReadIni(kA, kK, Path("Pg.INI")), QString());
  EXPECT_FALSE(WriteIni(kA, kK, QStringLiteral("v"), Path("Pg.INI")).ok);
  EXPECT_FALSE(DeleteIniSection(kA, Path("Pg.INI")).ok);
}

}  // namespace
}  // namespace qx::testing
