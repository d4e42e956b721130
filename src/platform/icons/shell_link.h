#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace qx {

// Larger files are no shortcuts: a real one is a few kilobytes.
inline constexpr qint64 kMaxShellLinkBytes = 256 * 1024;

// What a Windows shortcut (.lnk) says about the file it starts. Paths are
// in their Windows spelling ("C:\Program Files\...", "%SystemRoot%\..."),
// as the shortcut holds them; an empty text is a part the shortcut has not.
struct ShellLink {
  // The target: the local path of its link information (base path and
  // common suffix), else its network path (share and suffix).
  QString target;
  // The target with environment variables unexpanded, when the shortcut
  // keeps one (its environment data block).
  QString environmentTarget;
  QString name;          // the description
  QString relativePath;  // the target relative to the shortcut's own folder
  QString workingDir;
  QString arguments;
  // The file holding the icon, its environment form first where the
  // shortcut says it has one, and the icon's index in it.
  QString iconLocation;
  int iconIndex = 0;
};

// Whether the bytes start like a shortcut: the header's size and class id.
bool LooksLikeShellLink(QByteArrayView data);

// The parts of a shortcut. Texts are UTF-16 or, in shortcuts that are not
// Unicode, code page 932. Nothing when the header, the item list, the link
// information or the strings do not fit in the bytes or are damaged; a
// damaged extra data block ends the reading of the blocks and keeps what
// came before.
std::optional<ShellLink> ReadShellLink(QByteArrayView data);

// A shortcut's path with the environment variables that Windows sets for
// every user ("%SystemRoot%", "%ProgramFiles%", "%USERPROFILE%", ...)
// replaced by the folders a Wine prefix has for them, names without regard
// to case; userName is the Windows user ("C:\users\userName"). Any other
// "%NAME%" stays as it is.
QString ExpandShellLinkVariables(const QString& path, const QString& userName);

}  // namespace qx
