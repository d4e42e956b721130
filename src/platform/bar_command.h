#pragma once

#include <QString>
#include <optional>

namespace qx {

// What a second start of the program (`qxbar --show`) hands to the bar
// that already runs on the same profile folder. A command travels as its
// word; the option that asks for it is "--" followed by the word.
//
// A new command: a value here, its row in kBarCommands, and its case in
// FrmGp::CarryOut.
enum class BarCommand {
  kShow,      // out of edge hiding and raised, as through the corner
  kFind,      // the find window opened, or brought forward
  kPageList,  // the page list, as a left click on the page number opens it
};

struct BarCommandName {
  BarCommand command;
  const char* word;
  const char* help;  // the option's line in --help
};

inline constexpr BarCommandName kBarCommands[] = {
    {BarCommand::kShow, "show",
     "Bring the running bar of this profile back (out of edge\n"
     "hiding, raised) and end; exit status 1 when no bar runs."},
    {BarCommand::kFind, "find",
     "Open the find window of the running bar (find an app by\n"
     "typing a part of its name) and end; exit status 1 when no\n"
     "bar runs. Bind it to a key in the desktop's keyboard settings."},
    {BarCommand::kPageList, "page-list",
     "Open the page list of the running bar and end; exit status 1\n"
     "when no bar runs."},
};

inline QString BarCommandWord(BarCommand command) {
  for (const BarCommandName& name : kBarCommands) {
    if (name.command == command) return QString::fromLatin1(name.word);
  }
  return {};
}

inline std::optional<BarCommand> BarCommandFromWord(const QString& word) {
  for (const BarCommandName& name : kBarCommands) {
    if (word == QLatin1String(name.word)) return name.command;
  }
  return std::nullopt;
}

}  // namespace qx
