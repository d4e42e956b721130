/*
 * Works out the XDG base folders from the environment on every call and keeps nothing between
 * calls, so a changed variable counts the next time.
 */
#include "platform/gio/icon_xdg_dirs.h"

#include <QDir>

namespace qx {
namespace {

QString HomeFolder(const char* variable, const char* underHome) {
  const QString home = qEnvironmentVariable(variable);
  // An unset variable reads as an empty string, which is not absolute, so it takes the same
  // fallback as a relative path.
  if (QDir::isAbsolutePath(home)) return QDir::cleanPath(home);
  return QDir::homePath() + QLatin1String(underHome);
}

QStringList SearchFolders(const char* variable, const QStringList& otherwise) {
  QStringList dirs;
  for (const QString& dir : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts)) {
    // Relative entries are dropped one by one: "/opt/share/:data" leaves just "/opt/share".
    if (QDir::isAbsolutePath(dir)) dirs << QDir::cleanPath(dir);
  }
  return dirs.isEmpty() ? otherwise : dirs;
}

}  // namespace

QString XdgDataHome() { return HomeFolder("XDG_DATA_HOME", "/.local/share"); }

QStringList XdgDataDirs() {
  return SearchFolders("XDG_DATA_DIRS",
                       {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QString XdgConfigHome() { return HomeFolder("XDG_CONFIG_HOME", "/.config"); }

QStringList XdgConfigDirs() {
  return SearchFolders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
}

QStringList XdgDataSearchPath() { return QStringList{XdgDataHome()} + XdgDataDirs(); }

}  // namespace qx
