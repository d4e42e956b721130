// The autostart entry: where it goes, what it holds, that a real launcher
// starts exactly the program it names, and how it goes away.
#include "platform/linux/autostart.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

namespace qx::test {
namespace {

// Sets (or, given nothing, unsets) an environment variable for one scope.
class ScopedVariable {
 public:
  // The old value is saved in the initialiser list, before the body changes the variable. A
  // variable that was not set is kept as nullopt, distinct from an empty one, so that the
  // destructor can unset it again.
  ScopedVariable(const char* name, std::optional<QString> value)
      : name_(name),
        before_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                : std::nullopt) {
    Set(value ? std::optional<QByteArray>(QFile::encodeName(*value)) : std::nullopt);
  }
  // Scopes may nest on one name: the inner object goes first and puts back the value the outer one
  // had set.
  ~ScopedVariable() { Set(before_); }

 private:
  void Set(const std::optional<QByteArray>& value) {
    if (value) {
      qputenv(name_, *value);
    } else {
      qunsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<QByteArray> before_;
};

// A file that cannot be opened gives a marker instead of an empty result, so a missing file is not
// mistaken for an empty one.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What desktop-file-validate says about a file: nothing for a sound entry,
// and nothing where the tool is not installed.
QString ValidatorComplaints(const QString& file) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (tool.isEmpty()) return {};
  QProcess validator;
  // Merged, so that the one readAll below gets both output and errors.
  validator.setProcessChannelMode(QProcess::MergedChannels);
  validator.start(tool, {file});
  if (!validator.waitForFinished(30000)) return QStringLiteral("desktop-file-validate hung");
  const QString said = QString::fromUtf8(validator.readAll());
  // Remarks made along with exit code 0 are returned too, so a caller that expects an empty string
  // also fails on warnings.
  return validator.exitCode() == 0
             ? said
             : QStringLiteral("exit %1: %2").arg(validator.exitCode()).arg(said);
}

// Gives each test a temporary folder and points HOME and XDG_CONFIG_HOME into it, so that the
// entries are written there and not in the settings of the user running the tests.
class AutostartTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& relative) const { return dir_.filePath(relative); }
  QString Entry() const { return Path(QStringLiteral("config/autostart/qxbar.desktop")); }

  // Must be declared before the two variables, whose values are paths inside it. Destruction runs
  // the other way: the environment is restored before the folder is deleted.
  QTemporaryDir dir_;
  ScopedVariable home_{"HOME", dir_.filePath(QStringLiteral("home"))};
  ScopedVariable config_{"XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config"))};
};

TEST_F(AutostartTest, EntryStartsTheBarWithTheSession) {
  const AutostartOutcome outcome = TurnAutostartOn(QStringLiteral("/usr/bin/qxbar"));
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  EXPECT_TRUE(outcome.message.contains(Entry())) << outcome.message.toStdString();
  // Split into whole lines, so that contains() below asks for an exact line and not for part of a
  // longer one.
  const QList<QByteArray> lines = Contents(Entry()).split('\n');
  EXPECT_EQ(lines.first(), "[Desktop Entry]");
  for (const char* line :
       {"Type=Application", "Name=QxBar", "Name[ja]=QxBar ランチャーバー", "Exec=/usr/bin/qxbar",
        "TryExec=/usr/bin/qxbar", "Icon=qxbar", "X-GNOME-Autostart-enabled=true"}) {
    EXPECT_TRUE(lines.contains(line)) << line;
  }
  // The wording of the comments is left open. The leading line break ties the key to the start of
  // a line.
  EXPECT_TRUE(Contents(Entry()).contains("\nComment="));
  EXPECT_TRUE(Contents(Entry()).contains("\nComment[ja]="));
  EXPECT_EQ(ValidatorComplaints(Entry()), QString());
  // The session's list of start-up programs names the bar as the menu does.
  const QList<QByteArray> menu =
      Contents(QStringLiteral(QX_TEST_HELPERS_DIR "/../../data/qxbar.desktop")).split('\n');
  for (const QByteArray& line : menu) {
    // Takes the plain name and each translated one, such as Name[ja], so a translation added to
    // the menu entry is required here as well.
    if (line.startsWith("Name=") || line.startsWith("Name[")) {
      EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }
  }
}

// Each path holds characters that a desktop entry must quote or escape; GIO,
// as a session would, launches the entry, and the program tells the path it
// was started by.
TEST_F(AutostartTest, LauncherStartsExactlyTheNamedProgram) {
  const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
  if (gio.isEmpty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  const QStringList folders = {
      QStringLiteral("plain"),       QStringLiteral("with blank"), QStringLiteral("a\"b$c`d\\e"),
      QStringLiteral("it's (#1);~"), QStringLiteral("tab\there"),  QStringLiteral("表示 &|<>*?"),
      QStringLiteral("line\nbreak"), QStringLiteral("cr\rhere"),
  };
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    // The program's own name holds a blank, so even the folder "plain" yields a path that needs
    // quoting.
    const QString program = Path(folder + QStringLiteral("/run bar"));
    const QString told = Path(QStringLiteral("told"));
    // Removed on each pass, so that a launch that starts nothing cannot be judged by what the
    // previous program wrote.
    QFile::remove(told);
    ASSERT_TRUE(QDir().mkpath(Path(folder)));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes $0, the path it was started by. printf '%s' adds no line break and leaves
    // backslashes alone, so the file must equal the path byte for byte. arg() replaces %1 and does
    // not touch %s.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$0\" > '%1'\n").arg(told).toUtf8());
    // Closing flushes the script to disk before the launcher runs it.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    const AutostartOutcome outcome = TurnAutostartOn(program);
    ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_EQ(ValidatorComplaints(Entry()), QString());
    QProcess launch;
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start(gio, {QStringLiteral("launch"), Entry()});
    ASSERT_TRUE(launch.waitForFinished(30000));
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAll().toStdString();
    // The program may still be writing when the launcher returns.
    for (int i = 0; i < 100 && Contents(told) != program.toUtf8(); ++i) QThread::msleep(50);
    // The entry's text is printed on failure, since the fault may lie in how it was quoted.
    EXPECT_EQ(Contents(told).toStdString(), program.toStdString())
        << Contents(Entry()).toStdString();
  }
}

TEST_F(AutostartTest, EntryGoesUnderTheConfigFolderElseHomeConfig) {
  struct Case {
    // Without a value the variable is unset, which differs from the case of an empty string.
    std::optional<QString> config;
    QString entry;
  } cases[] = {
      {Path(QStringLiteral("elsewhere/")),
       Path(QStringLiteral("elsewhere/autostart/qxbar.desktop"))},
      {std::nullopt, Path(QStringLiteral("home/.config/autostart/qxbar.desktop"))},
      {QStringLiteral(""), Path(QStringLiteral("home/.config/autostart/qxbar.desktop"))},
      {QStringLiteral("relative/config"),
       Path(QStringLiteral("home/.config/autostart/qxbar.desktop"))},
  };
  // An unset, empty or relative value all lead to home/.config. The slash at the end of
  // "elsewhere/" must not be doubled in the resulting path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config.value_or(QStringLiteral("<unset>")).toStdString());
    // Hides the fixture's value for one pass and puts it back at the end of the pass.
    ScopedVariable config("XDG_CONFIG_HOME", c.config);
    EXPECT_EQ(AutostartEntryFile(), c.entry);
    // The missing folders on the way are made.
    ASSERT_TRUE(TurnAutostartOn(QStringLiteral("/usr/bin/qxbar")).ok);
    EXPECT_TRUE(QFile::exists(c.entry));
    // The last three cases share one entry file, so it is removed with its folders for the next
    // case to make them anew. The first case makes nothing under home, and removeRecursively
    // returns true for a folder that does not exist.
    ASSERT_TRUE(QDir(Path(QStringLiteral("home"))).removeRecursively());
  }
}

TEST_F(AutostartTest, OffRemovesTheEntryAndAMissingOneIsNoFailure) {
  ASSERT_TRUE(TurnAutostartOn(QStringLiteral("/usr/bin/qxbar")).ok);
  AutostartOutcome outcome = TurnAutostartOff();
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("removed ") + Entry()))
      << outcome.message.toStdString();
  EXPECT_FALSE(QFile::exists(Entry()));

  outcome = TurnAutostartOff();
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.message.contains(QStringLiteral("not on"))) << outcome.message.toStdString();
}

// Things in the way that no user, root included, can write past; each
// failure names the file and the reason.
TEST_F(AutostartTest, FailuresSayWhy) {
  ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("config"))));
  // A plain file takes the name of the folder that the entry belongs in, so the folder cannot be
  // made.
  QFile blocker(Path(QStringLiteral("config/autostart")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  AutostartOutcome outcome = TurnAutostartOn(QStringLiteral("/usr/bin/qxbar"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.message.contains(Entry()) &&
              outcome.message.contains(QStringLiteral("is not a folder")))
      << outcome.message.toStdString();
  // Nothing there is nothing to remove.
  EXPECT_TRUE(TurnAutostartOff().ok);

  // The first obstacle has to go before the folders of the second can be made.
  ASSERT_TRUE(blocker.remove());
  // Now the entry's own path is a folder, and "kept" inside it means that it is not even an empty
  // one.
  ASSERT_TRUE(QDir().mkpath(Entry() + QStringLiteral("/kept")));
  outcome = TurnAutostartOn(QStringLiteral("/usr/bin/qxbar"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("cannot write ") + Entry()))
      << outcome.message.toStdString();
  outcome = TurnAutostartOff();
  EXPECT_FALSE(outcome.ok);
  // The reason is the system's text for EISDIR, the error Linux gives when a folder is unlinked
  // like a file.
  EXPECT_EQ(outcome.message, QStringLiteral("cannot remove %1: Is a directory").arg(Entry()));
  // Turning autostart off must leave a folder of that name and its contents in place.
  EXPECT_TRUE(QDir(Entry() + QStringLiteral("/kept")).exists());

  // Paths that no entry can start by.
  for (const QString& program : {QStringLiteral("bin/qxbar"), QStringLiteral("/opt/a\x01/qxbar"),
                                 QStringLiteral("/opt/100%/qxbar")}) {
    // In turn a relative path, a control character and a percent sign, which starts a field code
    // in an Exec line. Tabs and line breaks, in contrast, are accepted, as the launcher test
    // shows.
    outcome = TurnAutostartOn(program);
    EXPECT_FALSE(outcome.ok) << program.toStdString();
    EXPECT_TRUE(outcome.message.contains(program)) << outcome.message.toStdString();
  }
}

TEST(RunningProgram, IsTheExecutableOfThisProcess) {
  QString error;
  EXPECT_EQ(RunningProgramFile(&error), QCoreApplication::applicationFilePath());
  // On success the error text stays empty, as it was before the call.
  EXPECT_EQ(error, QString());
}

}  // namespace
}  // namespace qx::test
