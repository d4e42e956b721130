#include "platform/gio/icon_xdg_dirs.h"

#include <QDir>

namespace qx {

QString XdgDataHome() {
  const QString home = qEnvironmentVariable("XDG_DATA_HOME");
  if (QDir::isAbsolutePath(home)) return QDir::cleanPath(home);
  return QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList XdgDataDirs() {
  QStringList dirs;
  for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts)) {
    if (QDir::isAbsolutePath(dir)) dirs << QDir::cleanPath(dir);
  }
  if (dirs.isEmpty()) dirs << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
  return dirs;
}

QStringList XdgDataSearchPath() { return QStringList{XdgDataHome()} + XdgDataDirs(); }

}  // namespace qx
