#include "platform/gio/gio_shell.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>

namespace qx {
namespace {

template <typename T>
struct GUnref {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GUnref<T>>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

QString MessageOf(GError* error) {
  return error ? QString::fromUtf8(error->message) : QStringLiteral("原因不明のエラー");
}

// Started programs belong to no terminal or session of the bar's.
void StartOwnSession(gpointer) { setsid(); }

bool SpawnDetached(char** argv, const char* workDir, GSpawnFlags flags, QString* error,
                   int* errorCode = nullptr) {
  GError* raw = nullptr;
  const gboolean started = g_spawn_async(workDir, argv, nullptr, flags, StartOwnSession, nullptr,
                                         nullptr, &raw);
  std::unique_ptr<GError, GErrorFree> failure(raw);
  if (!started && error) *error = MessageOf(raw);
  if (!started && errorCode) *errorCode = raw && raw->domain == G_SPAWN_ERROR ? raw->code : -1;
  return started;
}

QString Resolve(const QString& file, const QString& workDir) {
  if (QDir::isAbsolutePath(file)) return file;
  const QString base = workDir.isEmpty() ? QDir::currentPath() : workDir;
  return QDir(base).filePath(file);
}

bool LaunchWith(GAppInfo* app, const QString& path) {
  GPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
  GList files = {file.get(), nullptr, nullptr};
  GError* raw = nullptr;
  const gboolean launched = g_app_info_launch(app, &files, nullptr, &raw);
  std::unique_ptr<GError, GErrorFree> failure(raw);
  return launched;
}

int OpenFolder(const QString& path) {
  GPtr<GAppInfo> app(g_app_info_get_default_for_type("inode/directory", FALSE));
  if (!app) return kShellNoAssociation;
  return LaunchWith(app.get(), path) ? kShellOk : kShellDamaged;
}

int OpenDesktopEntry(const QString& path) {
  GPtr<GDesktopAppInfo> entry(g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()));
  if (!entry) return kShellDamaged;
  GError* raw = nullptr;
  const gboolean launched = g_app_info_launch(G_APP_INFO(entry.get()), nullptr, nullptr, &raw);
  std::unique_ptr<GError, GErrorFree> failure(raw);
  return launched ? kShellOk : kShellDamaged;
}

int StartProgram(const QString& path, const QString& workDir) {
  QByteArray program = QFile::encodeName(path);
  char* argv[] = {program.data(), nullptr};
  const QByteArray folder = QFile::encodeName(workDir);
  QString error;
  int code = 0;
  if (SpawnDetached(argv, workDir.isEmpty() ? nullptr : folder.constData(), G_SPAWN_DEFAULT, &error,
                    &code)) {
    return kShellOk;
  }
  // A working folder that cannot be entered is a bad path, not a damaged program.
  switch (code) {
    case G_SPAWN_ERROR_CHDIR:
      return kShellPathNotFound;
    case G_SPAWN_ERROR_ACCES:
    case G_SPAWN_ERROR_PERM:
      return kShellAccessDenied;
    default:
      return kShellDamaged;
  }
}

int OpenDocument(const QString& path) {
  GPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
  GPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                         G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  if (!info) return kShellAccessDenied;
  const char* type = g_file_info_get_content_type(info.get());
  if (!type) return kShellNoAssociation;
  GPtr<GAppInfo> app(g_app_info_get_default_for_type(type, FALSE));
  if (!app) return kShellNoAssociation;
  return LaunchWith(app.get(), path) ? kShellOk : kShellDamaged;
}

}  // namespace

int GioShell::Open(const QString& file, const QString& workDir) {
  if (file.trimmed().isEmpty()) return kShellFileNotFound;
  const QString path = Resolve(file, workDir);
  const QFileInfo info(path);
  if (!info.exists()) {
    return QFileInfo(info.absolutePath()).isDir() ? kShellFileNotFound : kShellPathNotFound;
  }
  const QByteArray native = QFile::encodeName(path);
  if (access(native.constData(), R_OK) != 0 && !info.isDir()) return kShellAccessDenied;
  if (info.isDir()) return OpenFolder(path);
  if (path.endsWith(QStringLiteral(".desktop"))) return OpenDesktopEntry(path);
  if (info.isFile() && access(native.constData(), X_OK) == 0) return StartProgram(path, workDir);
  return OpenDocument(path);
}

bool GioShell::StartCommandLine(const QString& commandLine, QString* error) {
  const QByteArray line = commandLine.toUtf8();
  gint argc = 0;
  gchar** argv = nullptr;
  GError* raw = nullptr;
  if (!g_shell_parse_argv(line.constData(), &argc, &argv, &raw)) {
    std::unique_ptr<GError, GErrorFree> failure(raw);
    if (error) {
      *error = QStringLiteral("コマンドラインを解釈できませんでした: %1\n%2")
                   .arg(commandLine, MessageOf(raw));
    }
    return false;
  }
  QString reason;
  const bool started = SpawnDetached(argv, nullptr, G_SPAWN_SEARCH_PATH, &reason);
  g_strfreev(argv);
  if (!started && error) {
    *error = QStringLiteral("プログラムを起動できませんでした: %1\n%2").arg(commandLine, reason);
  }
  return started;
}

bool GioShell::ChangeFolder(const QString& folder, QString* error) {
  if (chdir(QFile::encodeName(folder).constData()) == 0) return true;
  if (error) {
    *error = QStringLiteral("作業フォルダに移動できませんでした: %1\n%2")
                 .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
  }
  return false;
}

bool GioShell::StartFileManager(QString* error) {
  GPtr<GAppInfo> app(g_app_info_get_default_for_type("inode/directory", FALSE));
  if (!app) {
    if (error) *error = QStringLiteral("フォルダを開くアプリケーションが登録されていません。");
    return false;
  }
  GPtr<GFile> home(g_file_new_for_path(QFile::encodeName(QDir::homePath()).constData()));
  GList files = {home.get(), nullptr, nullptr};
  GError* raw = nullptr;
  const gboolean launched = g_app_info_launch(app.get(), &files, nullptr, &raw);
  std::unique_ptr<GError, GErrorFree> failure(raw);
  if (!launched && error) {
    *error = QStringLiteral("%1 を起動できませんでした。\n%2")
                 .arg(QString::fromUtf8(g_app_info_get_display_name(app.get())), MessageOf(raw));
  }
  return launched;
}

}  // namespace qx
