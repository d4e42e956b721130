// The qxini command line, run as a separate program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "support/child_user.h"

using qx::test::StartAsNobody;

namespace {

// Standard output is kept as bytes because the tests compare it exactly, with its encoding and
// last line break.
struct Outcome {
  int exitCode = -1;
  QByteArray out;
  QString err;
};

QString QxIniPath() { return QStringLiteral(QX_BIN_DIR "/qxini"); }

// Arguments go over as raw bytes, so that a test can hand over invalid UTF-8.
// As another user, the superuser's child becomes nobody, in the family
// group, before it starts.
// A member of this group shares a profile folder with its owner.
constexpr gid_t kFamily = 4470;

Outcome RunQxIni(const QList<QByteArray>& arguments, bool asAnotherUser = false) {
  QStringList list;
  for (const QByteArray& a : arguments) list << QString::fromLocal8Bit(a);
  QProcess process;
  if (asAnotherUser) StartAsNobody(process, kFamily);
  process.start(QxIniPath(), list);
  Outcome run;
  // A timeout and a crash both give the default Outcome with -1. A program still running is killed
  // when its QProcess is destroyed.
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput();
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// Put and Bytes go to the file directly and not through qxini, so the tool is measured against
// what is really on disk. Until a test calls Put or runs a set, there is no file.
class QxIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFileInfo(QxIniPath()).isExecutable())
        << "qxini is not built at " << QxIniPath().toStdString()
        << ": build the qxini target before test_qxini";
    ASSERT_TRUE(dir_.isValid());
  }
  // Only builds the path, as bytes for the command line; the file need not exist.
  QByteArray File(const char* name = "Gp.INI") const {
    return QFile::encodeName(dir_.filePath(name));
  }
  void Put(const QByteArray& bytes) const {
    QFile file(dir_.filePath(QStringLiteral("Gp.INI")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // "<missing>" tells a file that is not there from one that is empty.
  QByteArray Bytes() const {
    QFile file(dir_.filePath(QStringLiteral("Gp.INI")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir_;
};

TEST_F(QxIniTest, SetGetAndDelete) {
  EXPECT_EQ(RunQxIni({"set", File(), "Gp7", "GpName", "表示"}).exitCode, 0);
  // Bytes reads only "Gp.INI", so this write through "gp.ini" has to land in the file the first
  // one made.
  EXPECT_EQ(RunQxIni({"set", File("gp.ini"), "GpTool", "AppName1", "メモ帳"}).exitCode, 0);
  // The file holds code page 932, where 表 is 95 5C with a backslash as second byte. The get below
  // prints the same text as UTF-8.
  EXPECT_EQ(Bytes(), QByteArray("[Gp7]\r\nGpName=\x95\\\x8E\xA6\r\n[GpTool]\r\nAppName1="
                                "\x83\x81\x83\x82\x92\xA0\r\n"));
  const Outcome got = RunQxIni({"get", File("GP.INI"), "gp7", "gpname"});
  EXPECT_EQ(got.exitCode, 0);
  EXPECT_EQ(got.out, QStringLiteral("表示\n").toUtf8());
  EXPECT_EQ(RunQxIni({"get", File(), "Gp7", "IconNo"}).out, QByteArray("\n"));

  EXPECT_EQ(RunQxIni({"delkey", File(), "GpTool", "AppName1"}).exitCode, 0);
  EXPECT_EQ(RunQxIni({"delsection", File(), "Gp7"}).exitCode, 0);
  EXPECT_EQ(RunQxIni({"flush", File()}).exitCode, 0);
  // Removing the only key of GpTool leaves its header, while removing the section Gp7 takes the
  // header too.
  EXPECT_EQ(Bytes(), QByteArray("[GpTool]\r\n"));
}

TEST_F(QxIniTest, BadUsageExitsWith2) {
  // No command at all, an unknown one, one argument too few for get and for set, and one too many
  // for delsection.
  const QList<QList<QByteArray>> cases = {
      {},
      {"frob", File()},
      {"get", File(), "A"},
      {"set", File(), "A", "k"},
      {"delsection", File(), "A", "extra"},
  };
  for (const auto& arguments : cases) {
    const Outcome run = RunQxIni(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("usage: qxini"))) << run.err.toStdString();
  }
  // The set without a value must not have made the file before its arguments were counted.
  EXPECT_EQ(Bytes(), QByteArray("<missing>"));
}

TEST_F(QxIniTest, ArgumentThatIsNotUtf8IsBadUsage) {
  // QProcess would re-encode the bytes; a shell hands them over as they are.
  QProcess process;
  // The shell takes the program as $0 and the file as $1. printf turns \377 into the byte FF,
  // which never occurs in UTF-8, and exec puts qxini in the shell's place, so the exit code is its
  // own.
  process.start(
      QStringLiteral("/bin/sh"),
      {QStringLiteral("-c"), QStringLiteral("exec \"$0\" set \"$1\" A k \"$(printf 'v\\377')\""),
       QxIniPath(), QString::fromLocal8Bit(File())});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 2);
  EXPECT_TRUE(process.readAllStandardError().contains("UTF-8"));
  EXPECT_EQ(Bytes(), QByteArray("<missing>"));
}

TEST_F(QxIniTest, StoreFailureExitsWith1WithTheReason) {
  const QByteArray file = File("none/Gp.INI");
  const Outcome run = RunQxIni({"set", file, "A", "k", "v"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QString::fromLocal8Bit(file))) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("ありません"))) << run.err.toStdString();
  // Here the arguments are well formed and the store refuses the value for its line break, so the
  // status is 1 and not the 2 of bad usage.
  EXPECT_EQ(RunQxIni({"set", File(), "A", "k", "a\nb"}).exitCode, 1);
}

TEST_F(QxIniTest, SetWritesAProfileSharedInASetgidFolder) {
  if (geteuid() != 0)
    GTEST_SKIP() << "acting as another user needs the superuser (CI runs as root)";
  Put("[Settei]\r\nUpDown=B\r\n");
  const QByteArray folder = QFile::encodeName(dir_.path());
  // The superuser owns the folder and the file, and the child may write only through the family
  // group. The setgid bit in 02775 gives files made in the folder that same group.
  ASSERT_EQ(chown(folder.constData(), 0, kFamily), 0);
  ASSERT_EQ(chmod(folder.constData(), 02775), 0);
  ASSERT_EQ(chown(File().constData(), 0, kFamily), 0);
  ASSERT_EQ(chmod(File().constData(), 0664), 0);
  const Outcome run = RunQxIni({"set", File(), "Settei", "UpDown", "T"}, true);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(Bytes(), QByteArray("[Settei]\r\nUpDown=T\r\n"));
  struct stat status {};
  ASSERT_EQ(stat(File().constData(), &status), 0);
  // A new file put in place by the child would belong to nobody. The owner must still be the
  // superuser, and the group the family.
  EXPECT_EQ(status.st_uid, 0u);
  EXPECT_EQ(status.st_gid, kFamily);
}

TEST_F(QxIniTest, GetTellsAMissingKeyFromAFileItCannotRead) {
  EXPECT_EQ(RunQxIni({"get", File(), "A", "k"}).exitCode, 0);  // no file: no key
  // 17 << 20 is 17825792 bytes of one comment line. The key stands before it, yet get must refuse
  // the file and not answer from its beginning.
  Put("[A]\r\nk=1\r\n" + QByteArray(17 << 20, ';'));
  const Outcome large = RunQxIni({"get", File(), "A", "k"});
  EXPECT_EQ(large.exitCode, 1);
  EXPECT_EQ(large.out, QByteArray());
  EXPECT_TRUE(large.err.contains(QStringLiteral("大きすぎ"))) << large.err.toStdString();

  Put("[A]\r\nk=1\r\n");
  const Outcome none = RunQxIni({"get", File(), "A", "x"});
  EXPECT_EQ(none.exitCode, 0);
  // A missing key prints a bare line break with status 0, while a file that cannot be read prints
  // nothing and exits with 1. Scripts can tell the two apart by either.
  EXPECT_EQ(none.out, QByteArray("\n"));
  // Mode 000: unreadable for anyone but the superuser, who reads as nobody.
  ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  // The folder was opened to everyone just above, so the refusal comes from the file's own mode.
  ASSERT_EQ(chmod(File().constData(), 0), 0);
  const Outcome denied = RunQxIni({"get", File(), "A", "k"}, true);
  EXPECT_EQ(denied.exitCode, 1);
  EXPECT_EQ(denied.out, QByteArray());
  EXPECT_TRUE(denied.err.contains(QString::fromLocal8Bit(File()))) << denied.err.toStdString();
  EXPECT_TRUE(denied.err.contains(QStringLiteral("拒否"))) << denied.err.toStdString();
}

TEST_F(QxIniTest, ResolveTellsWhereAWindowsPathLeadsOrWhyNowhere) {
  const QString prefix = dir_.filePath(QStringLiteral("prefix"));
  // A small Wine prefix: the link named "c:" leads to drive_c, relative to dosdevices. No other
  // drive is mapped, which is what ExeName2 on D: relies on.
  ASSERT_TRUE(QDir().mkpath(prefix + "/dosdevices"));
  ASSERT_TRUE(QDir().mkpath(prefix + "/drive_c/windows"));
  ASSERT_TRUE(QFile::link("../drive_c", prefix + "/dosdevices/c:"));
  QFile notepad(prefix + "/drive_c/windows/notepad.exe");
  // Opening creates an empty file, enough for a path to lead to. The profile spells it
  // Notepad.exe, so the lookup has to ignore case.
  ASSERT_TRUE(notepad.open(QIODevice::WriteOnly));
  QStringEncoder cp932("Windows-31J");
  const QByteArray bytes = cp932.encode(QStringLiteral(
      "[Gp1]\r\nIconName=C:\\WINDOWS\\SYSTEM\\SHELL32.DLL\r\nExeName1=C:\\Windows\\Notepad.exe\r\n"
      "ExeName2=D:\\仕事\\見積書.xls\r\nExeName3=/usr/bin/env\r\nExeName4=\r\n"));
  Put(bytes);
  // The children inherit this process's environment, so the variable is set here and put back at
  // the end for the tests that follow.
  const QByteArray savedPrefix = qgetenv("WINEPREFIX");
  qputenv("WINEPREFIX", QFile::encodeName(prefix));
  const Outcome notepadPath = RunQxIni({"resolve", File(), "gp1", "ExeName1"});
  EXPECT_EQ(notepadPath.exitCode, 0) << notepadPath.err.toStdString();
  EXPECT_EQ(notepadPath.out, QFile::encodeName(QFileInfo(notepad).canonicalFilePath()) + "\n");
  // The prefix holds no SYSTEM folder: the bar's stand-in library.
  const Outcome shell32 = RunQxIni({"resolve", File(), "Gp1", "IconName"});
  EXPECT_EQ(shell32.exitCode, 0);
  EXPECT_EQ(shell32.out, QByteArray(QX_BIN_DIR "/windows/system/Shell32.dll\n"));
  const Outcome unmapped = RunQxIni({"resolve", File(), "Gp1", "ExeName2"});
  // Standard output stays empty on failure, so a caller never takes a message for a path. The
  // reason names the drive and the tool that maps it.
  EXPECT_EQ(unmapped.exitCode, 1);
  EXPECT_TRUE(unmapped.out.isEmpty());
  EXPECT_TRUE(unmapped.err.contains(QStringLiteral("ドライブ D:"))) << unmapped.err.toStdString();
  EXPECT_TRUE(unmapped.err.contains(QStringLiteral("winecfg")));
  EXPECT_EQ(RunQxIni({"resolve", File(), "Gp1", "ExeName3"}).out, "/usr/bin/env\n");
  EXPECT_EQ(RunQxIni({"resolve", File(), "Gp1", "ExeName4"}).exitCode, 1);
  // A missing argument is bad usage with status 2, apart from the 1 for a path that leads nowhere.
  EXPECT_EQ(RunQxIni({"resolve", File(), "Gp1"}).exitCode, 2);
  // A null array means the variable was not set before; it is then removed again, not left behind
  // empty.
  savedPrefix.isNull() ? qunsetenv("WINEPREFIX") : qputenv("WINEPREFIX", savedPrefix);
  // resolve only reads: the profile still has the bytes it was given.
  EXPECT_EQ(Bytes(), bytes);
}

}  // namespace
