/*
 * Derives the profile, data and state folders from the executable's folder, the XDG variables and
 * what is on the disk. The layout on disk decides whether the program counts as installed, and
 * that decides where the profile goes. Nothing is cached, so a later call can answer differently;
 * only the profile folder under the config folder is created here.
 */
#include "platform/linux/program_paths.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qx {
namespace {

QString InstalledDataFolder(const QString& executableFolder) {
  // An executable in /usr/bin gives /usr/share/qxbar. The ".." is resolved in the text alone,
  // without following links.
  return QDir::cleanPath(executableFolder + "/../share/qxbar");
}

bool IsWritableFolder(const QString& folder) {
  const QByteArray native = QFile::encodeName(folder);
  // The kernel answers for the real user, so a read-only mount counts as not writable too.
  return access(native.constData(), W_OK) == 0;
}

bool IsInstalledProgram(const QString& executableFolder) {
  return !QFileInfo::exists(executableFolder + "/windows") &&
         QFileInfo(InstalledDataFolder(executableFolder)).isDir();
}

QString ConfigProfileFolder() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value would make the profile's place depend on the current folder.
  if (config.isEmpty() || !QDir::isAbsolutePath(config)) config = QDir::homePath() + "/.config";
  return QDir::cleanPath(config + "/qxbar");
}

}  // namespace

QString UserStateFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || !QDir::isAbsolutePath(state)) state = QDir::homePath() + "/.local/state";
  return QDir::cleanPath(state + "/qxbar");
}

QString ProfileFolderFor(const QString& executableFolder) {
  if (!IsInstalledProgram(executableFolder) && IsWritableFolder(executableFolder)) {
    return executableFolder;
  }
  const QString folder = ConfigProfileFolder();
  std::error_code error;
  // Parents are made as well, and a folder already there is no error. With the error_code form a
  // failure is reported below and the path is still returned.
  std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
  // The profile writes then fail too; this names the cause.
  if (error) {
    std::fprintf(stderr, "%s: cannot make the profile folder %s: %s\n",
                 QFile::encodeName(QCoreApplication::applicationName()).constData(),
                 QFile::encodeName(folder).constData(), error.message().c_str());
  }
  return folder;
}

QString DataFolderFor(const QString& executableFolder, const QString& entry) {
  const QString beside = executableFolder + "/" + entry;
  // Data beside the executable wins even when an installed copy exists too.
  if (QFileInfo::exists(beside)) return beside;
  const QString installed = InstalledDataFolder(executableFolder) + "/" + entry;
  if (QFileInfo::exists(installed)) return installed;
  return beside;
}

}  // namespace qx
