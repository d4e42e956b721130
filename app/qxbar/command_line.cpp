/*
 * Decides from the command line whether the program does one small job and ends, or starts the
 * bar. AnswerCommandLine parses with BarOptions, which knows the bar's own options, one for each
 * kBarCommands row, and Qt's; it returns an exit status, or nothing when the bar should start. It
 * must run before the application object exists, since HandOver makes a short-lived one of its
 * own. NothingLeftAfterQt runs once that object has removed Qt's options from argv, and reports
 * the first word that remains.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "bar_hand_over.h"
#include "platform/bar_command.h"
#include "platform/linux/autostart.h"
#include "platform/linux/program_paths.h"

namespace qx {
namespace {

constexpr int kExitFailed = 1;

// Qt's own options, which the platform takes out of the command line when
// the bar starts. Known here only so that the first look passes them and
// their values on; one that the platform in use does not take is refused
// once the application object exists.
struct QtOption {
  const char* name;
  bool takesValue;
};
// takesValue decides whether the next word belongs to the option. Were it false for display,
// "-display :1" would leave ":1" as a positional argument and AnswerCommandLine would refuse the
// line.
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"geometry", true},      {"qwindowicon", true},
    {"icon", true},          {"qwindowtitle", true},
    {"title", true},         {"session", true},
    {"display", true},       {"name", true},
    {"visual", true},        {"style", true},
    {"stylesheet", true},    {"reverse", false},
    {"widgetcount", false},  {"nograb", false},
    {"dograb", false},       {"testability", false},
};

struct BarOptions {
  BarOptions() {
    // Qt's options are spelt with one dash ("-platform xcb"); ours take one
    // or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("QxBar, the program launcher bar on the top edge of the screen.\n"
                       "Without options it starts the bar. Qt's own options (-platform, -display,\n"
                       "-style, -session, ...) are passed on to Qt.\n"
                       "Exit status: 0 done; 1 the autostart entry could not be written or\n"
                       "removed, or no running bar took the command; 2 a wrong command line."));
    parser.addOptions({help, version, autostartOn, autostartOff});
    for (const BarCommandName& name : kBarCommands) {
      commands.push_back({name.command, QCommandLineOption(QString::fromLatin1(name.word),
                                                           QString::fromLatin1(name.help))});
      parser.addOption(commands.back().option);
    }
    for (const QtOption& qt : kQtOptions) {
      QCommandLineOption option(QString::fromLatin1(qt.name), QString(),
                                qt.takesValue ? QStringLiteral("value") : QString());
      option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
  }

  // The parser names the program only when an application object exists.
  QString Usage() const {
    // Only the first line is replaced; the text after its line end is kept. Without a line end
    // indexOf gives -1, mid starts at 0 and the whole text stays.
    const QString text = parser.helpText();
    return QStringLiteral("Usage: qxbar [options]\n") + text.mid(text.indexOf(u'\n') + 1);
  }

  QCommandLineParser parser;
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          QStringLiteral("Show this help and end.")};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             QStringLiteral("Show the version and end.")};
  QCommandLineOption autostartOn{
      QStringLiteral("autostart-on"),
      QStringLiteral("Start the bar with the desktop session: write\n"
                     "$XDG_CONFIG_HOME/autostart/qxbar.desktop (XDG_CONFIG_HOME is\n"
                     "~/.config when unset or relative), which starts this\n"
                     "program, and end.")};
  QCommandLineOption autostartOff{
      QStringLiteral("autostart-off"),
      QStringLiteral("Start the bar no longer with the session: remove that\n"
                     "file, and end.")};
  // The commands a second start hands to the running bar.
  struct CommandOption {
    BarCommand command;
    QCommandLineOption option;
  };
  std::vector<CommandOption> commands;
};

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

int WrongCommandLine(const BarOptions& options, const QString& problem) {
  Print(stderr, QStringLiteral("qxbar: %1\n\n").arg(problem) + options.Usage());
  return kExitUsage;
}

int Tell(const AutostartOutcome& outcome) {
  Print(outcome.ok ? stdout : stderr, QStringLiteral("qxbar: %1\n").arg(outcome.message));
  return outcome.ok ? 0 : kExitFailed;
}

AutostartOutcome TurnAutostartOnForThisProgram() {
  QString error;
  const QString program = RunningProgramFile(&error);
  // Without a program path no entry is written; the reason goes back as a failed outcome, which
  // Tell prints on stderr with status 1.
  if (program.isEmpty()) return {false, error};
  return TurnAutostartOn(program);
}

// The options that each do one thing and end: two of them at once are a
// wrong command line.
QString OnlyOneAction(const BarOptions& options) {
  // Names gather in the order of the checks below, not of the command line, and an option given
  // twice counts once. So "--autostart-off --autostart-on" is reported as "--autostart-on and
  // --autostart-off exclude each other"; of three options the third goes unnamed.
  QStringList chosen;
  for (const QCommandLineOption* option : {&options.autostartOn, &options.autostartOff}) {
    if (options.parser.isSet(*option)) chosen << QStringLiteral("--") + option->names().first();
  }
  for (const BarOptions::CommandOption& command : options.commands) {
    if (options.parser.isSet(command.option)) {
      chosen << QStringLiteral("--") + command.option.names().first();
    }
  }
  if (chosen.size() < 2) return {};
  return QStringLiteral("%1 and %2 exclude each other").arg(chosen[0], chosen[1]);
}

// The first match is the only one, provided that OnlyOneAction has passed the options before.
std::optional<BarCommand> ChosenCommand(const BarOptions& options) {
  for (const BarOptions::CommandOption& command : options.commands) {
    if (options.parser.isSet(command.option)) return command.command;
  }
  return std::nullopt;
}

// Needs no display: the command goes over the session bus.
int HandOver(int argc, char** argv, BarCommand command) {
  // Qt keeps a reference to argc, so the parameter must outlive this object, as it does here.
  // applicationDirPath needs the object, and the folder must be the one the running bar listens
  // on, or the bus names differ.
  const QCoreApplication application(argc, argv);
  return HandOverToRunningBar(ProfileFolderFor(QCoreApplication::applicationDirPath()), command);
}

// Built by hand because QCoreApplication::arguments() needs an application object. argv[0] stays
// in, as parse() skips the first entry.
QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  BarOptions options;
  QCommandLineParser& parser = options.parser;
  // parse() only reports, while process() would end the program itself. An unknown option is
  // caught before help is looked at, so "--help --bogus" gives status 2.
  if (!parser.parse(Arguments(argc, argv))) return WrongCommandLine(options, parser.errorText());
  if (!parser.positionalArguments().isEmpty()) {
    return WrongCommandLine(options, QStringLiteral("unexpected argument \"%1\": the bar takes "
                                                    "options only")
                                         .arg(parser.positionalArguments().first()));
  }
  // Help wins over version, and both over the exclusion check: "--help --autostart-on
  // --autostart-off" prints the help and gives 0.
  if (parser.isSet(options.help)) {
    Print(stdout, options.Usage());
    return 0;
  }
  if (parser.isSet(options.version)) {
    Print(stdout, QStringLiteral("qxbar " QX_VERSION "\n"));
    return 0;
  }
  const bool on = parser.isSet(options.autostartOn);
  const bool off = parser.isSet(options.autostartOff);
  if (const QString problem = OnlyOneAction(options); !problem.isEmpty()) {
    return WrongCommandLine(options, problem);
  }
  if (on) return Tell(TurnAutostartOnForThisProgram());
  if (off) return Tell(TurnAutostartOff());
  if (const std::optional<BarCommand> command = ChosenCommand(options)) {
    return HandOver(argc, argv, *command);
  }
  // Reached with no options or with Qt's alone, such as "-platform xcb".
  return std::nullopt;
}

bool NothingLeftAfterQt(int argc, char** argv) {
  // Qt lowers argc as it takes options; 1 leaves just the program name. If "-visual x" stays, argc
  // is 3 and argv[1], "-visual", is named. The status from WrongCommandLine is dropped, since
  // false tells the caller.
  if (argc <= 1) return true;
  const BarOptions options;
  WrongCommandLine(options,
                   QStringLiteral("Qt on the platform \"%1\" did not take \"%2\"")
                       .arg(QGuiApplication::platformName(), QString::fromLocal8Bit(argv[1])));
  return false;
}

}  // namespace qx
