// Real starts through the desktop shell: scripts in a temporary folder stand
// in for programs and write what they saw into marker files.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "marker_scripts.h"
#include "minilauncher/launch_app.h"
#include "minilauncher_fixture.h"
#include "platform/gio/gio_shell.h"

namespace qx::test {
namespace {

// Whether a file turns up within a second: for what must never happen.
bool ShowsUp(const QString& path) {
  // Looks every 10 milliseconds and stops early once the file is there. The hoped-for answer is
  // no, so a passing test waits the whole second.
  const QDeadlineTimer deadline(1000);
  while (!QFile::exists(path) && !deadline.hasExpired()) QThread::msleep(10);
  return QFile::exists(path);
}

// Resolves links, since the temporary folder may be reached through one while a program reports
// the real path. The result is empty for a path that does not exist, so the file or folder has to
// be there first.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Children of this process that ended and were never reaped.
int Zombies() {
  const QString self = QString::number(getpid());
  int zombies = 0;
  for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    // A process may end between the listing and this reading, and some folders in /proc belong to
    // no process; the size check below passes over both.
    const QByteArray stat = FileBytes("/proc/" + pid + "/stat");
    // The command name stands in brackets and may itself hold blanks and brackets, so the split
    // starts after the last one. From "12 (a) b) Z 7 ..." this leaves "Z 7 ...": the state first,
    // then the parent's number.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields[0] == "Z" && fields[1] == self.toLatin1()) ++zombies;
  }
  return zombies;
}

bool ZombiesGone() {
  const QDeadlineTimer deadline(15000);
  while (Zombies() > 0 && !deadline.hasExpired()) {
    // Ended children may be collected from the event loop, which does not run by itself while this
    // function waits.
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  return Zombies() == 0;
}

// Puts the real GioShell in place of the fake one, so a start moves the test process itself to
// another folder. The folder and PATH are noted when the members are built, before SetUp changes
// PATH, and TearDown puts both back; otherwise later tests would be left in a temporary folder
// that is gone.
class GioLaunchTest : public MiniLauncherTest {
 protected:
  void SetUp() override {
    MiniLauncherTest::SetUp();
    UseShell(gio);
    ASSERT_TRUE(QDir(root.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(root.path()).mkpath("work"));
    // Programs named without a folder are found in bin first.
    qputenv("PATH", QFile::encodeName(Path("bin")) + ":" + startPath);
  }
  void TearDown() override {
    QDir::setCurrent(startFolder);
    qputenv("PATH", startPath);
  }
  QString Path(const QString& name) const { return root.path() + "/" + name; }

  // Starts row 1 holding executable and workDir as the mini launcher does.
  void Launch(const QString& executable, const QString& workDir = {}) {
    // Leaves only the messages of this start to be checked. The column takes no part: the row is
    // filled straight in test.state.
    test.dialogs.messages.clear();
    test.state.gExeNames[1] = executable;
    test.state.gWorkDirs[1] = workDir;
    LaunchApp(*platform, test.state, 1);
  }

  QString startFolder = QDir::currentPath();
  QByteArray startPath = qgetenv("PATH");
  GioShell gio;
  QTemporaryDir root;
};

TEST_F(GioLaunchTest, AProgramStartsInItsFolderAndTheNextOneWithoutAFolderStaysThere) {
  WriteScript(Path("bin/first.sh"), WritesMarker(Path("first"), "pwd"));
  WriteScript(Path("bin/second.sh"), WritesMarker(Path("second"), "pwd"));
  const QByteArray gpIni =
      IniBytes({"[Gp1]", "AppName1=一", "ExeName1=" + Path("bin/first.sh"),
                "WorkDir1=" + Path("work"), "AppName2=二", "ExeName2=" + Path("bin/second.sh")});
  Open("1", 1, gpIni);
  ClickRow(1);
  EXPECT_FALSE(app->IsLoaded());
  EXPECT_EQ(AwaitMarker(Path("first")), Canonical(Path("work")) + "\n");
  // The first click closed the column, so it is opened again on the same profile. App 2 has no
  // working folder and inherits the one the process moved to for app 1.
  Open("1", 1);
  ClickRow(2);
  EXPECT_EQ(AwaitMarker(Path("second")), Canonical(Path("work")) + "\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(GioLaunchTest, ShellSyntaxInAnEntryReachesTheProgramLiterally) {
  WriteScript(Path("bin/args.sh"), WritesArguments(Path("args")));
  // In a shell these words would create files, be replaced or divide the line. Here only blanks
  // and quotes count: 'two words' arrives as one argument without its quotes, $(touch pwned) as
  // two.
  const QString entry =
      Path("bin/args.sh") + " $(touch pwned) `touch pwned2` ; 'two words' $HOME | >out &&";
  Open("1", 1,
       IniBytes({"[Gp1]", "AppName1=引数", "ExeName1=" + entry, "WorkDir1=" + Path("work")}));
  ClickRow(1);
  EXPECT_EQ(AwaitMarker(Path("args")),
            "$(touch\npwned)\n`touch\npwned2`\n;\ntwo words\n$HOME\n|\n>out\n&&\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
  // The program ran in this folder, so a touch or a redirection that had been carried out would
  // have left its file here.
  EXPECT_EQ(QDir(Path("work")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

// Arguments that hold a "/", a quoted program path and programs found in PATH.
TEST_F(GioLaunchTest, AProgramFollowedByArgumentsStartsAsACommandLine) {
  ASSERT_TRUE(QDir(root.path()).mkpath("sp ace"));
  ASSERT_TRUE(QDir(root.path()).mkpath("docs"));
  WriteFileBytes(Path("docs/doc.txt"), "text");
  struct Case {
    QString program;  // the script written
    QString entry;
    QString arguments;  // what the script saw, a line each
  };
  // In turn: an argument that is itself a path, a quoted program path with a blank in it, and two
  // bare names. The scripts for those two lie in bin, which comes first in PATH, so they are found
  // before installed programs of the same name.
  const Case cases[] = {
      {"bin/app.sh", Path("bin/app.sh") + " " + Path("docs/doc.txt"), Path("docs/doc.txt") + "\n"},
      {"sp ace/app2.sh", "\"" + Path("sp ace/app2.sh") + "\" arg1", "arg1\n"},
      {"bin/xdg-open", "xdg-open " + Path("docs"), Path("docs") + "\n"},
      {"bin/firefox", "firefox https://example.org/a/b?c=d", "https://example.org/a/b?c=d\n"},
  };
  for (const Case& c : cases) {
    // Each script has a marker of its own, so one case cannot pass on what another wrote.
    const QString marker = Path(QFileInfo(c.program).fileName() + ".seen");
    WriteScript(Path(c.program), WritesArguments(marker));
    Launch(c.entry, Path("work"));
    EXPECT_EQ(AwaitMarker(marker), c.arguments) << c.entry.toStdString();
    EXPECT_TRUE(test.dialogs.messages.empty()) << c.entry.toStdString();
  }
}

TEST_F(GioLaunchTest, WhatCannotBeStartedIsReported) {
  // Begins like an ELF program but has no usable header after that. The literal is split because
  // the E would otherwise be read as a further hex digit of \x7f; the 7 counts the bytes of both
  // parts.
  WriteExecutable(Path("bin/damaged"), QByteArray("\x7f"
                                                  "ELF\x02\x01\x01",
                                                  7) +
                                           "garbage");
  // The script is there but the interpreter in its first line is not, so the system refuses to run
  // it.
  WriteExecutable(Path("bin/lost-interpreter.sh"), "#!/qx-gone/sh\n");
  // Some ways of starting, such as execvp, hand a file of unknown format to /bin/sh. The marker
  // would give that away, for a start by path as well as by name.
  WriteExecutableText(Path("bin/plain"), Path("ran-by-shell"));
  WriteExecutableText(Path("bin/qx-plain-4711"), Path("ran-by-shell"));
  struct Case {
    QString executable;
    QString text;  // what the one message starts with
  };
  const QString damaged = "ｼｽﾃﾑﾒﾓﾘ不足,またはﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙが破壊されています";
  const QString notStarted = "プログラムを起動できませんでした: ";
  // The wording depends on the form of the entry: a bare path in a missing folder is called an
  // invalid path, while the same path with an argument gets the general message with the whole
  // entry in it.
  const Case cases[] = {
      {"qx-no-such-program-4711 --help", notStarted + "qx-no-such-program-4711 --help"},
      {Path("bin/gone.sh"), notStarted + Path("bin/gone.sh")},
      {Path("gone-folder/x.sh"), "パスが無効です"},
      {Path("gone-folder/x.sh") + " arg", notStarted + Path("gone-folder/x.sh") + " arg"},
      {Path("bin/damaged"), damaged},
      {Path("bin/lost-interpreter.sh"), damaged},
      // Text is never run as shell commands, neither by its path nor from PATH.
      {Path("bin/plain") + " arg", notStarted + Path("bin/plain") + " arg"},
      {"qx-plain-4711 arg", notStarted + "qx-plain-4711 arg"},
  };
  for (const Case& c : cases) {
    Launch(c.executable);
    EXPECT_EQ(test.dialogs.messages.size(), 1u) << c.executable.toStdString();
    // EXPECT carries on after a failure, so this keeps messages[0] from being read in an empty
    // list and still lets the other cases run.
    if (test.dialogs.messages.size() != 1) continue;
    EXPECT_TRUE(test.dialogs.messages[0].text.startsWith(c.text))
        << test.dialogs.messages[0].text.toStdString();
    EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  }
  // Both text files share this marker, so one wait after the loop covers them.
  EXPECT_FALSE(ShowsUp(Path("ran-by-shell")));
}

TEST_F(GioLaunchTest, AMissingWorkingFolderIsReportedAndThenTheStart) {
  WriteScript(Path("bin/prog.sh"), WritesMarker(Path("prog"), "pwd"));
  Launch(Path("bin/prog.sh"), Path("gone-folder"));
  // The failed change of folder does not stop the start. The program itself exists, so the second
  // message too comes from the missing folder.
  ASSERT_EQ(test.dialogs.messages.size(), 2u);
  EXPECT_TRUE(test.dialogs.messages[0].text.startsWith("作業フォルダに移動できませんでした: " +
                                                       Path("gone-folder")));
  EXPECT_EQ(test.dialogs.messages[1].text, "パスが無効です");
}

// A started program holds nothing of the bar's: no session, no terminal input,
// no descriptor; and once it ends it leaves no zombie behind.
TEST_F(GioLaunchTest, AStartedProgramIsDetachedAndReaped) {
  const QByteArray canaryPath = QFile::encodeName(Path("canary"));
  // Opened without O_CLOEXEC, so a child would inherit it unless the start closes it.
  const int canary = open(canaryPath.constData(), O_WRONLY | O_CREAT, 0600);  // inheritable
  ASSERT_GE(canary, 0);
  // The sixth field of the stat line is the session; it equals the script's own number when the
  // script leads a session of its own. The last line counts open descriptors on the canary. grep
  // ends with 1 when it counts none, which is the wanted result, so "|| true" keeps that from
  // looking like a failure.
  WriteScript(Path("bin/detached.sh"),
              WritesMarker(Path("detached"),
                           "read -r pid comm state ppid pgrp session rest < /proc/$$/stat; "
                           "[ \"$session\" = \"$$\" ] && echo own-session; "
                           "readlink /proc/$$/fd/0; "
                           "ls -l /proc/$$/fd | grep -c canary || true"));
  // A bare path and a command line both have to start detached.
  for (const QString& entry : {Path("bin/detached.sh"), Path("bin/detached.sh") + " arg"}) {
    // Without this the second round could read the marker of the first.
    QFile::remove(Path("detached"));
    Launch(entry);
    EXPECT_EQ(AwaitMarker(Path("detached")), "own-session\n/dev/null\n0\n") << entry.toStdString();
    EXPECT_TRUE(test.dialogs.messages.empty());
  }
  close(canary);
  EXPECT_TRUE(ZombiesGone());
}

// A desktop data tree of the test's own: a document type, an application that
// opens it and plain text, and the default choices. GIO reads that tree once
// per process, so the check runs in a child process started with it.
void RunWithOwnDesktop(const char* childTest) {
  QTemporaryDir root;
  const QString r = root.path();
  for (const char* folder :
       {"data/mime/packages", "data/applications", "config", "system", "docs", "work"}) {
    ASSERT_TRUE(QDir(r).mkpath(folder));
  }
  WriteFileBytes(r + "/data/mime/packages/qxtest.xml",
                 "<?xml version=\"1.0\"?>\n"
                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                 "  <mime-type type=\"application/x-qxtest\">\n"
                 "    <comment>QxBar test document</comment>\n"
                 "    <glob pattern=\"*.qxtest\"/>\n"
                 "  </mime-type>\n"
                 "</mime-info>\n");
  QProcess update;
  // Turns the package file into the database that lookups of a type use; the XML alone would have
  // no effect.
  update.start("update-mime-database", {r + "/data/mime"});
  ASSERT_TRUE(update.waitForFinished(30000));
  ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
  // Writes down the document it was given and the folder it runs in, one on each line.
  WriteScript(r + "/opener.sh", WritesMarker(r + "/opened", "printf '%s\\n' \"$1\"; pwd"));
  WriteFileBytes(
      r + "/data/applications/qxtest-opener.desktop",
      "[Desktop Entry]\nType=Application\nName=QxTest Opener\nExec=" + QFile::encodeName(r) +
          "/opener.sh %f\nMimeType=application/x-qxtest;text/plain;\n");
  // text/plain gets a default as well, so that an executable text file has a program to open it.
  WriteFileBytes(r + "/config/mimeapps.list",
                 "[Default Applications]\napplication/x-qxtest=qxtest-opener.desktop\n"
                 "text/plain=qxtest-opener.desktop\n");

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", r + "/data");
  // Points to an empty folder, so types and applications installed on the machine cannot change
  // the outcome.
  env.insert("XDG_DATA_DIRS", r + "/system");
  env.insert("XDG_CONFIG_HOME", r + "/config");
  env.insert("XDG_CONFIG_DIRS", r + "/system");
  // Tells the child where the tree is and at the same time switches its tests on.
  env.insert("QX_GIO_CHILD", r);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // Runs this same test program again, limited to the one test.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=GioDocumentChild.") + childTest});
  ASSERT_TRUE(child.waitForFinished(60000));
  const std::string output = child.readAll().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output;
  // The exit code is not enough: googletest also ends with 0 when the filter matches no test or
  // the test is skipped.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(GioDocumentTest, ADocumentOpensWithTheDefaultApplicationOfItsType) {
  RunWithOwnDesktop("OpensTheDocumentAndReportsAnUnassociatedOne");
}

TEST(GioDocumentTest, AnExecutableTextOpensAsADocumentAndIsNeverRunAsCommands) {
  RunWithOwnDesktop("AnExecutableTextOpensAsADocument");
}

// Holds the tests that need the prepared tree. In an ordinary run QX_GIO_CHILD is not set, r is
// empty and SetUp skips them; in the child, r is the root that RunWithOwnDesktop filled. TearDown
// leaves the work folder again, as a start moves the process there.
class GioDocumentChild : public MiniLauncherTest {
 protected:
  void SetUp() override {
    if (r.isEmpty()) GTEST_SKIP() << "runs in the child process of GioDocumentTest";
    MiniLauncherTest::SetUp();
    UseShell(gio);
  }
  void TearDown() override { QDir::setCurrent(startFolder); }

  const QString r = qEnvironmentVariable("QX_GIO_CHILD");
  const QString startFolder = QDir::currentPath();
  GioShell gio;
};

TEST_F(GioDocumentChild, OpensTheDocumentAndReportsAnUnassociatedOne) {
  // Control bytes keep both files from being taken for text, which has a default application here.
  // The lengths count 3 bytes, a blank and the word: 10 and 8.
  WriteFileBytes(r + "/docs/letter.qxtest", QByteArray("\x01\x02\x03 letter", 10));
  WriteFileBytes(r + "/docs/blob.qxnone", QByteArray("\x01\x02\x03 blob", 8));
  Open("1", 1,
       IniBytes({"[Gp1]", "AppName1=文書", "ExeName1=" + r + "/docs/letter.qxtest",
                 "WorkDir1=" + r + "/work", "AppName2=不明",
                 "ExeName2=" + r + "/docs/blob.qxnone"}));
  ClickRow(1);
  // The opener is given the document's path, and it runs in the entry's working folder.
  EXPECT_EQ(AwaitMarker(r + "/opened"),
            Canonical(r + "/docs/letter.qxtest") + "\n" + Canonical(r + "/work") + "\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
  Open("1", 1);
  ClickRow(2);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "関連付けされていません");
}

TEST_F(GioDocumentChild, AnExecutableTextOpensAsADocument) {
  // Executable and yet text: it has to go to the default application for text/plain, not be run
  // itself.
  WriteExecutableText(r + "/docs/notes.txt", r + "/ran-by-shell");
  Open("1", 1,
       IniBytes({"[Gp1]", "AppName1=メモ", "ExeName1=" + r + "/docs/notes.txt",
                 "WorkDir1=" + r + "/work"}));
  ClickRow(1);
  EXPECT_EQ(AwaitMarker(r + "/opened"),
            Canonical(r + "/docs/notes.txt") + "\n" + Canonical(r + "/work") + "\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
  // Asked after the opener has answered, so the start is known to have happened.
  EXPECT_FALSE(ShowsUp(r + "/ran-by-shell"));
}

}  // namespace
}  // namespace qx::test
