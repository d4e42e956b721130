/*
 * Turns starting with the desktop session on and off by writing or removing one desktop entry in
 * the user's autostart folder. Turning it on vets the program path, makes the folders, builds the
 * entry's text and saves it; turning it off unlinks the same file, which both find through
 * AutostartEntryFile. Failures come back as text for the user, either in an AutostartOutcome or
 * through an error pointer.
 */
#include "platform/linux/autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>

namespace qx {
namespace {

// Reads errno at the moment of the call, so call it before anything else can change errno.
QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The string escapes of a desktop entry value; the reader undoes them before
// it splits the Exec line, so they go on last.
QString EscapeValue(const QString& text) {
  // Built in one pass over the source, so the backslashes added here are not escaped again.
  QString escaped;
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'\\':
        escaped += QLatin1String("\\\\");
        break;
      case u'\n':
        escaped += QLatin1String("\\n");
        break;
      case u'\t':
        escaped += QLatin1String("\\t");
        break;
      case u'\r':
        escaped += QLatin1String("\\r");
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// A desktop entry holds no other control characters, escaped or not.
bool HoldsControlCharacter(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Newline, tab and carriage return pass because EscapeValue has an escape for each.
    if ((u < 0x20 && u != u'\n' && u != u'\t' && u != u'\r') || u == 0x7f) return true;
  }
  return false;
}

// Each missing folder on the way is made private to the user, as the XDG
// base directories ask.
bool MakeFolders(const QString& folder, QString* error) {
  // Every part gets a leading slash, so folder has to be absolute: "/home/a/.config" is tried as
  // "/home", "/home/a" and "/home/a/.config" in turn.
  QString path;
  for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) {
    path += u'/' + part;
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (stat(name.constData(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      *error = QStringLiteral("%1 is not a folder").arg(path);
      return false;
    }
    // mkdir runs only when stat found nothing there; on another stat error errno still holds that
    // error for the message. EEXIST is accepted because another process may make the folder
    // between the two calls.
    if (errno != ENOENT || (mkdir(name.constData(), 0700) != 0 && errno != EEXIST)) {
      *error = QStringLiteral("cannot make the folder %1: %2").arg(path, ErrnoText());
      return false;
    }
  }
  return true;
}

// Empty for a program path that an entry can start by.
QString WhyNoEntryStarts(const QString& program) {
  if (!QDir::isAbsolutePath(program)) {
    return QStringLiteral("the program's path %1 is not absolute").arg(program);
  }
  if (HoldsControlCharacter(program)) {
    return QStringLiteral("the program's path %1 holds a control character").arg(program);
  }
  // GIO, which GNOME's session starts autostart entries with, looks for the
  // program by its Exec text before it turns %% into %: no spelling of such a
  // path starts.
  if (program.contains(u'%')) {
    return QStringLiteral(
               "the program's path %1 holds a %, which desktop sessions cannot "
               "start; move the program or link it from elsewhere")
        .arg(program);
  }
  return {};
}

AutostartOutcome CannotWrite(const QString& file, const QString& why) {
  return {false, QStringLiteral("cannot write %1: %2").arg(file, why)};
}

}  // namespace

QString AutostartEntryFile() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value is ignored like an unset one, as the XDG base directory rules ask.
  if (!QDir::isAbsolutePath(config)) config = QDir::homePath() + QLatin1String("/.config");
  return QDir::cleanPath(config) + QLatin1String("/autostart/qxbar.desktop");
}

// Applies two layers in the reverse of the order they are read: Exec quoting first, string escapes
// over it. For a$b the first gives "a\$b" with its quotes, and the second doubles the backslash,
// so the file holds "a\\$b". A backslash in the argument ends up as four.
QString DesktopExecArgument(const QString& argument) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  static const QString kEscapedInQuotes = QStringLiteral("\"`$\\");
  bool quoted = false;
  for (const QChar c : argument) quoted = quoted || kReserved.contains(c);
  QString text;
  for (const QChar c : argument) {
    if (quoted && kEscapedInQuotes.contains(c)) text += u'\\';
    // A lone % would start a field code.
    if (c == u'%') text += u'%';
    text += c;
  }
  return EscapeValue(quoted ? u'"' + text + u'"' : text);
}

// TryExec is a plain string and takes just the string escapes, while Exec needs quoting as well.
// Both go in through one arg call, so a %2 within the program's path is not taken for a
// placeholder.
QByteArray AutostartEntry(const QString& program) {
  const QString entry = QStringLiteral(
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=QxBar\n"
                            "Name[ja]=QxBar ランチャーバー\n"
                            "Comment=Program launcher bar on the top edge of the screen\n"
                            "Comment[ja]=画面の上端に置くプログラムランチャーバー\n"
                            "TryExec=%1\n"
                            "Exec=%2\n"
                            "Icon=qxbar\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n")
                            .arg(EscapeValue(program), DesktopExecArgument(program));
  return entry.toUtf8();
}

QString RunningProgramFile(QString* error) {
  QByteArray target(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", target.data(), target.size());
  // readlink adds no NUL and cuts a long path without an error, so a completely filled buffer
  // counts as too long.
  if (length <= 0 || length >= target.size()) {
    *error = QStringLiteral("cannot tell the running program's file: %1")
                 .arg(length < 0 ? ErrnoText() : QStringLiteral("its path is too long"));
    return {};
  }
  target.truncate(length);
  // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
  // next call. Decoding happens on conversion to QString, so hasError must be asked after path is
  // made.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString path = decoder.decode(target);
  if (decoder.hasError()) {
    *error = QStringLiteral(
                 "the running program's path %1 is not UTF-8, which a desktop entry "
                 "cannot hold")
                 .arg(QString::fromUtf8(target));
    return {};
  }
  // The kernel names a replaced or removed file "... (deleted)".
  if (!QFileInfo(path).isFile()) {
    *error = QStringLiteral("the running program's file %1 is gone").arg(path);
    return {};
  }
  return path;
}

AutostartOutcome TurnAutostartOn(const QString& program) {
  const QString file = AutostartEntryFile();
  // Checked before the disk is touched, so an unfit path leaves no folders behind.
  const QString unfit = WhyNoEntryStarts(program);
  if (!unfit.isEmpty()) return CannotWrite(file, unfit);
  QString error;
  if (!MakeFolders(QFileInfo(file).path(), &error)) return CannotWrite(file, error);
  QSaveFile save(file);
  const QByteArray text = AutostartEntry(program);
  // QSaveFile puts the text in place at commit, so a failed open or short write leaves an earlier
  // entry as it was.
  if (!save.open(QIODevice::WriteOnly) || save.write(text) != text.size() || !save.commit()) {
    return CannotWrite(file, save.errorString());
  }
  return {
      true,
      QStringLiteral("wrote %1: the desktop session starts %2 when you log in").arg(file, program)};
}

AutostartOutcome TurnAutostartOff() {
  const QString file = AutostartEntryFile();
  if (unlink(QFile::encodeName(file).constData()) == 0) {
    return {
        true,
        QStringLiteral("removed %1: the bar no longer starts with the desktop session").arg(file)};
  }
  // Already being off is a success. ENOTDIR means that a part of the path is not a folder, so no
  // entry can be there either.
  if (errno == ENOENT || errno == ENOTDIR) {
    return {true, QStringLiteral("autostart was not on: there is no %1").arg(file)};
  }
  return {false, QStringLiteral("cannot remove %1: %2").arg(file, ErrnoText())};
}

}  // namespace qx
