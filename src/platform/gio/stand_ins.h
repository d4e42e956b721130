#pragma once

#include <QString>
#include <optional>

namespace qx {

// What stands in for a Windows 95 accessory of the standard tools on this
// desktop: the desktop entry of an installed program that does its job, or
// a document (the help page) opened with its default application.
struct StandIn {
  enum class Kind { kDesktopEntry, kDocument };
  Kind kind = Kind::kDesktopEntry;
  QString path;
};

// The stand-in for file when it names an accessory (its file name, without
// regard to case) that does not exist: not in workDir or the current folder,
// and, named bare, not on the search path either. A real file of that name
// always wins. Nothing for any other file, or when nothing installed does
// the accessory's job. helpPage is the program's help page.
std::optional<StandIn> FindStandIn(const QString& file, const QString& workDir,
                                   const QString& helpPage);

// The stand-in for the accessory of that file name (without regard to
// case), whether or not a file of the name exists.
std::optional<StandIn> StandInNamed(const QString& fileName, const QString& helpPage);

// Whether the file names an accessory that a program of this desktop may
// stand in for and that does not exist, as FindStandIn looks for it.
bool IsMissingAccessory(const QString& file, const QString& workDir);

}  // namespace qx
