#pragma once

#include <optional>

namespace qx {

// Exit status of a command line that is wrong.
constexpr int kExitUsage = 2;

// Answers the bar's own options (help, version, autostart, the commands
// handed to a running bar) before the application object exists, so that
// they need no display. Gives the exit
// status when the command line asks for something other than the bar or is
// wrong, and nothing when the bar is to start.
std::optional<int> AnswerCommandLine(int argc, char** argv);

// After the application object took Qt's options out of argv: true when
// nothing is left, else says on stderr what was not taken.
bool NothingLeftAfterQt(int argc, char** argv);

}  // namespace qx
