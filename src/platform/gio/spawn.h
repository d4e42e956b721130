#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace qx {

// True when the kernel starts the file by itself: an ELF binary or a script
// with a "#!" line. Any other file with the executable bit is a document.
bool IsProgramFile(const QByteArray& path);

// The arguments of a command line by the shell's quoting rules, without a
// shell: nothing is expanded, and ";" or "$(...)" are plain characters.
// Nothing, with the reason in error, when its quotes do not close or it
// holds no word.
std::optional<std::vector<QByteArray>> SplitCommandLine(const QString& commandLine,
                                                        QString* error = nullptr);

// Starts argv[0] with the arguments argv, detached in a session of its own, in
// workDir (empty: the current folder), with standard input from /dev/null,
// none of the bar's other descriptors and default signal handling. A name
// without "/" is looked up in PATH. What the kernel refuses to run is never
// handed to a shell instead. The program is not waited for; it is reaped when
// it ends. Returns 0, or the errno of the failed start.
int SpawnDetached(const std::vector<QByteArray>& argv, const QByteArray& workDir);

}  // namespace qx
