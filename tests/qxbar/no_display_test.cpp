// Both programs started outside a graphical session: one line that says
// so, and status 1, not Qt's abort.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The defaults stand for a program that had to be killed: not ended, and a status the test does
// not expect.
struct Outcome {
  bool ended = false;
  int exitCode = -1;
  QString err;
};

// Takes away what the tester's own session set before adding the case's variables; the other way
// round, a case could not set DISPLAY itself.
Outcome RunWithoutDisplay(const QString& program, const QStringList& arguments,
                          const QList<std::pair<QString, QString>>& variables) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
    environment.remove(QString::fromLatin1(name));
  }
  for (const auto& [name, value] : variables) environment.insert(name, value);
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  Outcome run;
  if (!process.waitForFinished(30000)) {
    process.kill();
    // The second wait collects the killed child before its QProcess is destroyed.
    process.waitForFinished();
    return run;
  }
  // An abort ends the child by a signal, which Qt reports as CrashExit; the exit code means
  // nothing then.
  run.ended = process.exitStatus() == QProcess::NormalExit;
  run.exitCode = process.exitCode();
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

TEST(NoDisplay, EachProgramSaysItNeedsAGraphicalSessionAndEndsWithOne) {
  // An empty runtime folder holds no Wayland socket, so the wayland cases find no compositor even
  // on a desktop that runs one.
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  const struct {
    QStringList arguments;
    QList<std::pair<QString, QString>> variables;
  } cases[] = {
      {{}, {}},
      {{"-platform", "xcb"}, {}},
      {{}, {{"DISPLAY", ":97"}}},  // a display nobody serves
      {{"-display", ":97"}, {}},
      {{"-platform", "wayland"}, {{"XDG_RUNTIME_DIR", runtime.path()}}},
      {{}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"XDG_RUNTIME_DIR", runtime.path()}}},
  };
  for (const QString& name : {QStringLiteral("qxbar"), QStringLiteral("qxpreset")}) {
    const QString program = QStringLiteral(QX_BIN_DIR "/") + name;
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    for (const auto& c : cases) {
      SCOPED_TRACE((name + u' ' + c.arguments.join(u' ')).toStdString());
      const Outcome run = RunWithoutDisplay(program, c.arguments, c.variables);
      ASSERT_TRUE(run.ended) << "it aborted or hung: " << run.err.toStdString();
      EXPECT_EQ(run.exitCode, 1);
      // Compares all of standard error, so one extra line from Qt fails the test.
      EXPECT_EQ(run.err, name + QStringLiteral(": needs a graphical session: no X display or "
                                               "Wayland compositor can be reached\n"));
    }
  }
}

}  // namespace
