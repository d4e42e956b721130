#pragma once

// Scripts that stand in for programs and write what they saw into marker
// files, for tests of real starts.
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "support/test_platform.h"

namespace qx::test {

// Writes a file with the executable bit, whatever it holds.
inline void WriteExecutable(const QString& path, const QByteArray& bytes) {
  WriteFileBytes(path, bytes);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ExeGroup);
}

// Writes an executable shell script.
inline void WriteScript(const QString& path, const QByteArray& body) {
  WriteExecutable(path, "#!/bin/sh\n" + body);
}

// An executable text without a "#!" line, as every file on an exFAT stick
// looks: a shell that ran it as commands would leave the marker.
inline void WriteExecutableText(const QString& path, const QString& marker) {
  WriteExecutable(path, "touch '" + QFile::encodeName(marker) + "'\n");
}

// A script line that writes the output of command to marker all at once.
inline QByteArray WritesMarker(const QString& marker, const QByteArray& command) {
  const QByteArray m = QFile::encodeName(marker);
  return "{ " + command + "; } > '" + m + ".part' && mv '" + m + ".part' '" + m + "'\n";
}

// A script line that writes each argument on a line of its own to marker.
inline QByteArray WritesArguments(const QString& marker) {
  return WritesMarker(marker, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done");
}

// The marker's text once a started program has written it; empty after 15 s.
inline QString AwaitMarker(const QString& marker) {
  const QDeadlineTimer deadline(15000);
  while (!QFile::exists(marker) && !deadline.hasExpired()) QThread::msleep(10);
  return QString::fromUtf8(FileBytes(marker));
}

}  // namespace qx::test
