// Real starts through the desktop shell: scripts in a temporary folder stand
// in for programs and write what they saw into marker files.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "minilauncher/launch_app.h"
#include "minilauncher_fixture.h"
#include "platform/gio/gio_shell.h"

namespace qx::test {
namespace {

// Writes an executable shell script.
void WriteScript(const QString& path, const QByteArray& body) {
  WriteFileBytes(path, "#!/bin/sh\n" + body);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ExeGroup);
}

// A script line that writes the output of command to marker all at once.
QByteArray WritesMarker(const QString& marker, const QByteArray& command) {
  const QByteArray m = QFile::encodeName(marker);
  return "{ " + command + "; } > '" + m + ".part' && mv '" + m + ".part' '" + m + "'\n";
}

// The marker's text once a started program has written it; empty after 15 s.
QString AwaitMarker(const QString& marker) {
  const QDeadlineTimer deadline(15000);
  while (!QFile::exists(marker) && !deadline.hasExpired()) QThread::msleep(10);
  return QString::fromUtf8(FileBytes(marker));
}

QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

class GioLaunchTest : public MiniLauncherTest {
 protected:
  void SetUp() override {
    MiniLauncherTest::SetUp();
    UseShell(gio);
    ASSERT_TRUE(QDir(root.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(root.path()).mkpath("work"));
  }
  void TearDown() override { QDir::setCurrent(startFolder); }
  QString Path(const QString& name) const { return root.path() + "/" + name; }

  QString startFolder = QDir::currentPath();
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
  Open("1", 1);
  ClickRow(2);
  EXPECT_EQ(AwaitMarker(Path("second")), Canonical(Path("work")) + "\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(GioLaunchTest, ShellSyntaxInAnEntryReachesTheProgramLiterally) {
  WriteScript(Path("bin/args.sh"),
              WritesMarker(Path("args"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done"));
  const QString entry =
      Path("bin/args.sh") + " $(touch pwned) `touch pwned2` ; 'two words' $HOME | >out &&";
  Open("1", 1,
       IniBytes({"[Gp1]", "AppName1=引数", "ExeName1=" + entry, "WorkDir1=" + Path("work")}));
  ClickRow(1);
  EXPECT_EQ(AwaitMarker(Path("args")),
            "$(touch\npwned)\n`touch\npwned2`\n;\ntwo words\n$HOME\n|\n>out\n&&\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
  EXPECT_EQ(QDir(Path("work")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
}

TEST_F(GioLaunchTest, WhatCannotBeStartedIsReported) {
  struct Case {
    QString executable;
    QString workDir;
    QString text;  // what the one message starts with
  };
  const Case cases[] = {
      {"qx-no-such-program-4711 --help", "",
       "プログラムを起動できませんでした: qx-no-such-program-4711 --help"},
      {Path("bin/gone.sh"), "", "プログラムを起動できませんでした: " + Path("bin/gone.sh")},
      {Path("gone-folder/x.sh"), "", "パスが無効です"},
  };
  for (const Case& c : cases) {
    test.dialogs.messages.clear();
    test.state.gExeNames[1] = c.executable;
    test.state.gWorkDirs[1] = c.workDir;
    LaunchApp(*platform, test.state, 1);
    ASSERT_EQ(test.dialogs.messages.size(), 1u) << c.executable.toStdString();
    EXPECT_TRUE(test.dialogs.messages[0].text.startsWith(c.text))
        << test.dialogs.messages[0].text.toStdString();
    EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  }
}

TEST_F(GioLaunchTest, AMissingWorkingFolderIsReportedAndThenTheStart) {
  WriteScript(Path("bin/prog.sh"), WritesMarker(Path("prog"), "pwd"));
  test.state.gExeNames[1] = Path("bin/prog.sh");
  test.state.gWorkDirs[1] = Path("gone-folder");
  LaunchApp(*platform, test.state, 1);
  ASSERT_EQ(test.dialogs.messages.size(), 2u);
  EXPECT_TRUE(test.dialogs.messages[0].text.startsWith("作業フォルダに移動できませんでした: " +
                                                       Path("gone-folder")));
  EXPECT_EQ(test.dialogs.messages[1].text, "パスが無効です");
}

// A document type of the test's own, the application that opens it and the
// default choice, in a desktop data tree of their own. GIO reads that tree
// once per process, so the check runs in a child process started with it.
TEST(GioDocumentTest, ADocumentOpensWithTheDefaultApplicationOfItsType) {
  QTemporaryDir root;
  const QString r = root.path();
  ASSERT_TRUE(QDir(r).mkpath("data/mime/packages"));
  ASSERT_TRUE(QDir(r).mkpath("data/applications"));
  ASSERT_TRUE(QDir(r).mkpath("config"));
  ASSERT_TRUE(QDir(r).mkpath("system"));
  ASSERT_TRUE(QDir(r).mkpath("docs"));
  ASSERT_TRUE(QDir(r).mkpath("work"));
  WriteFileBytes(r + "/data/mime/packages/qxtest.xml",
                 "<?xml version=\"1.0\"?>\n"
                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                 "  <mime-type type=\"application/x-qxtest\">\n"
                 "    <comment>QxBar test document</comment>\n"
                 "    <glob pattern=\"*.qxtest\"/>\n"
                 "  </mime-type>\n"
                 "</mime-info>\n");
  QProcess update;
  update.start("update-mime-database", {r + "/data/mime"});
  ASSERT_TRUE(update.waitForFinished(30000));
  ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
  WriteScript(r + "/opener.sh", WritesMarker(r + "/opened", "printf '%s\\n' \"$1\"; pwd"));
  WriteFileBytes(r + "/data/applications/qxtest-opener.desktop",
                 "[Desktop Entry]\nType=Application\nName=QxTest Opener\nExec=" +
                     QFile::encodeName(r) + "/opener.sh %f\nMimeType=application/x-qxtest;\n");
  WriteFileBytes(r + "/config/mimeapps.list",
                 "[Default Applications]\napplication/x-qxtest=qxtest-opener.desktop\n");
  WriteFileBytes(r + "/docs/letter.qxtest", QByteArray("\x01\x02\x03 letter", 10));
  WriteFileBytes(r + "/docs/blob.qxnone", QByteArray("\x01\x02\x03 blob", 8));

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", r + "/data");
  env.insert("XDG_DATA_DIRS", r + "/system");
  env.insert("XDG_CONFIG_HOME", r + "/config");
  env.insert("XDG_CONFIG_DIRS", r + "/system");
  env.insert("QX_GIO_CHILD", r);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GioDocumentChild.*"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const std::string output = child.readAll().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

using GioDocumentChild = MiniLauncherTest;

TEST_F(GioDocumentChild, OpensTheDocumentAndReportsAnUnassociatedOne) {
  const QString r = qEnvironmentVariable("QX_GIO_CHILD");
  if (r.isEmpty()) GTEST_SKIP() << "runs in the child process of GioDocumentTest";
  const QString startFolder = QDir::currentPath();
  GioShell gio;
  UseShell(gio);
  Open("1", 1,
       IniBytes({"[Gp1]", "AppName1=文書", "ExeName1=" + r + "/docs/letter.qxtest",
                 "WorkDir1=" + r + "/work", "AppName2=不明",
                 "ExeName2=" + r + "/docs/blob.qxnone"}));
  ClickRow(1);
  EXPECT_EQ(AwaitMarker(r + "/opened"),
            Canonical(r + "/docs/letter.qxtest") + "\n" + Canonical(r + "/work") + "\n");
  EXPECT_TRUE(test.dialogs.messages.empty());
  Open("1", 1);
  ClickRow(2);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "関連付けされていません");
  QDir::setCurrent(startFolder);
}

}  // namespace
}  // namespace qx::test
