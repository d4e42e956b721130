#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace qx {

// The keys of a desktop entry (.desktop) that icons and programs need, their
// string escapes undone.
struct DesktopEntry {
  QString type;
  QString icon;     // a theme icon name or an absolute path
  QString exec;     // the command line, field codes and quoting kept
  QString tryExec;  // the program whose presence the entry needs
  bool hidden = false;
};

// The "[Desktop Entry]" group of the text; nothing when it has none or the
// text is over the size bound.
std::optional<DesktopEntry> ReadDesktopEntry(QByteArrayView text);

// The program that an Exec line runs: its first argument by the entry's
// quoting rules, past an "env NAME=value ..." prefix. Empty when there is none.
QString DesktopEntryProgram(const QString& exec);

}  // namespace qx
