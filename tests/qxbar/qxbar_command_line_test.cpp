// The qxbar command line, run as a separate program without a display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/child_user.h"

using qx::test::StartAsNobody;

namespace {

// exitCode stays -1 after a crash or a timeout, a status that no test here expects.
struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

QString QxBarPath() { return QStringLiteral(QX_BIN_DIR "/qxbar"); }

// Each test gets a temporary folder for its settings, so switching autostart on or off never
// touches the entry of the person running the tests.
class QxBarCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked first, since a program that is not built would otherwise show up as a row of
    // puzzling exit codes.
    ASSERT_TRUE(QFileInfo(QxBarPath()).isExecutable())
        << "qxbar is not built at " << QxBarPath().toStdString();
    ASSERT_TRUE(dir_.isValid());
  }

  // No display of any kind, and no platform chosen for it: what needs one
  // fails instead of passing by luck.
  Outcome Run(const QStringList& arguments, bool asNobody = false) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(name));
    }
    // SetUp does not make this folder, so --autostart-on has to create it along with the autostart
    // folder inside.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Config());
    QProcess process;
    process.setProcessEnvironment(environment);
    // Has to come before start(), as it sets up how the child process begins.
    if (asNobody) StartAsNobody(process, 65534);
    process.start(QxBarPath(), arguments);
    Outcome run;
    if (!process.waitForFinished(30000)) {
      process.kill();
      process.waitForFinished();
      run.err = QStringLiteral("<still running>");
      return run;
    }
    // After a crash the exit code means nothing, so the defaults go back.
    if (process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
  }

  QString Config() const { return dir_.filePath(QStringLiteral("config")); }
  // The desktop entry that --autostart-on writes and --autostart-off removes.
  QString Entry() const { return Config() + QStringLiteral("/autostart/qxbar.desktop"); }

  QTemporaryDir dir_;
};

TEST_F(QxBarCommandLineTest, AnswersWithoutADisplay) {
  const QString usage = QStringLiteral("Usage: qxbar [options]");
  // Exit status 0 goes with text on standard output alone, 2 for bad usage with the reason and the
  // usage text on standard error alone. The loop checks that the other stream is empty in the
  // first case and standard output in the second.
  struct Case {
    QStringList arguments;
    int exitCode;
    QString out;  // a part of standard output, or all of it when it ends a line
    QString err;  // what standard error says after "qxbar: "
  } cases[] = {
      {{"--help"}, 0, usage, {}},
      {{"-h"}, 0, usage, {}},
      {{"--help", "-platform", "xcb"}, 0, usage, {}},
      {{"--version"}, 0, QStringLiteral("qxbar " QX_VERSION "\n"), {}},
      {{"-v"}, 0, QStringLiteral("qxbar " QX_VERSION "\n"), {}},
      {{"--bogus"}, 2, {}, QStringLiteral("Unknown option 'bogus'")},
      {{"-bogus", "--help"}, 2, {}, QStringLiteral("Unknown option 'bogus'")},
      {{"--autostart-on=yes"}, 2, {}, QStringLiteral("Unexpected value after '--autostart-on'")},
      {{"Gp.INI"}, 2, {}, QStringLiteral("unexpected argument \"Gp.INI\"")},
      {{"--autostart-on", "--autostart-off"},
       2,
       {},
       QStringLiteral("--autostart-on and --autostart-off exclude each other")},
      {{"--show", "--autostart-off"},
       2,
       {},
       QStringLiteral("--autostart-off and --show exclude each other")},
      {{"--show=now"}, 2, {}, QStringLiteral("Unexpected value after '--show'")},
      // Qt takes -platform and -style; the offscreen platform has no use
      // for -display, and the bar does not start.
      {{"-platform", "offscreen", "-style", "fusion", "-display", ":5"},
       2,
       {},
       QStringLiteral("Qt on the platform \"offscreen\" did not take \"-display\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const Outcome run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.exitCode == 0) {
      EXPECT_TRUE(c.out.endsWith(u'\n') ? run.out == c.out : run.out.startsWith(c.out))
          << run.out.toStdString();
      EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    } else {
      EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
      EXPECT_TRUE(run.err.contains(QStringLiteral("qxbar: ") + c.err) && run.err.contains(usage))
          << run.err.toStdString();
    }
  }
  // Some of the refused command lines held --autostart-on. No entry may exist now, so the whole
  // line has to be checked before any part of it is carried out.
  EXPECT_FALSE(QFileInfo::exists(Entry()));
  EXPECT_TRUE(Run({QStringLiteral("--help")}).out.contains(QStringLiteral("\n  --show ")));
}

TEST_F(QxBarCommandLineTest, AutostartOnAndOff) {
  Outcome run = Run({QStringLiteral("--autostart-on")});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(Entry())) << run.out.toStdString();
  QFile entry(Entry());
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  // The entry names the program by its canonical path, with links resolved. The line breaks on
  // both sides make this match a whole line, so an Exec with added arguments would fail.
  const QString exec =
      QStringLiteral("\nExec=%1\n").arg(QFileInfo(QxBarPath()).canonicalFilePath());
  EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains(exec));

  run = Run({QStringLiteral("--autostart-off")});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("removed ") + Entry())) << run.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(Entry()));
  // Switching off twice is no error: the second run finds nothing to remove, says so and still
  // exits with 0.
  run = Run({QStringLiteral("--autostart-off")});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("not on"))) << run.out.toStdString();
}

// A config folder in the way or one the user may not write in (the
// superuser's child becomes nobody for it): the reason, and exit status 1.
TEST_F(QxBarCommandLineTest, AutostartFailuresSayWhyAndExitOne) {
  // A plain file where the config folder should be: no folder can be made below it, whoever the
  // user is.
  QFile blocker(Config());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Outcome run = Run({QStringLiteral("--autostart-on")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_TRUE(run.err.contains(
      QStringLiteral("qxbar: cannot write %1: %2 is not a folder\n").arg(Entry(), Config())))
      << run.err.toStdString();
  // The name has to be free again before mkpath can make a real folder there.
  ASSERT_TRUE(blocker.remove());

  const QString autostart = Config() + QStringLiteral("/autostart");
  ASSERT_TRUE(QDir().mkpath(Config()));
  // QTemporaryDir makes its folder for the owner alone. Without 0755 nobody could not even reach
  // the config folder, and the refusal would come from the wrong place.
  ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  // 0555 lets everyone enter and list the folder but not add to it, so making "autostart" inside
  // is what fails.
  ASSERT_EQ(chmod(QFile::encodeName(Config()).constData(), 0555), 0);
  // The superuser is not bound by these modes, which is why the child must run as nobody.
  run = Run({QStringLiteral("--autostart-on")}, true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(
      QStringLiteral("qxbar: cannot write %1: cannot make the folder %2: Permission denied\n")
          .arg(Entry(), autostart)))
      << run.err.toStdString();

  // The owner needs write access back to make an entry that the next run can fail to remove.
  ASSERT_EQ(chmod(QFile::encodeName(Config()).constData(), 0755), 0);
  ASSERT_EQ(Run({QStringLiteral("--autostart-on")}).exitCode, 0);
  // Removing a file takes write permission on its folder, not on the file, so the autostart folder
  // is the one to close.
  ASSERT_EQ(chmod(QFile::encodeName(autostart).constData(), 0555), 0);
  run = Run({QStringLiteral("--autostart-off")}, true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(
      run.err.contains(QStringLiteral("qxbar: cannot remove %1: Permission denied\n").arg(Entry())))
      << run.err.toStdString();
  // The failed removal must leave the entry in place.
  EXPECT_TRUE(QFileInfo::exists(Entry()));
  chmod(QFile::encodeName(autostart).constData(), 0755);  // for the clean-up
}

}  // namespace
