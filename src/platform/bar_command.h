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
  kShow,  // out of edge hiding and raised, as through the corner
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
