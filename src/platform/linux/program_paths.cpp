#include "platform/linux/program_paths.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qx {

QString ProfileFolderFor(const QString& executableFolder) {
  const QByteArray native = QFile::encodeName(executableFolder);
  if (access(native.constData(), W_OK) == 0) return executableFolder;
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
  const QString folder = config + "/qxbar";
  QDir().mkpath(folder);
  return folder;
}

QString DataFolderFor(const QString& executableFolder, const QString& entry,
                      const QString& fallbackDataFolder) {
  const QString candidates[] = {
      executableFolder + "/" + entry,
      QDir::cleanPath(executableFolder + "/../share/qxbar/" + entry),
      fallbackDataFolder + "/" + entry,
  };
  for (const QString& candidate : candidates) {
    if (QFileInfo::exists(candidate)) return candidate;
  }
  return candidates[0];
}

}  // namespace qx
