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
#include <vector>

#include "platform/gio/spawn.h"
#include "platform/gio/stand_ins.h"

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

bool LooksLikeCommandLine(const QString& entry) {
  for (const QChar c : entry) {
    if (c.isSpace() || c == u'"' || c == u'\'') return true;
  }
  return false;
}

QString DescribeStartFailure(int failure) {
  switch (failure) {
    case ENOENT:
      return QStringLiteral("プログラムが見つかりません。");
    case ENOEXEC:
      return QStringLiteral("実行できる形式のプログラムではありません。");
    case EACCES:
    case EPERM:
      return QStringLiteral("実行が許可されていません。");
    default:
      return QString::fromLocal8Bit(std::strerror(failure));
  }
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
  GPtr<GDesktopAppInfo> entry(
      g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()));
  if (!entry) return kShellDamaged;
  GError* raw = nullptr;
  const gboolean launched = g_app_info_launch(G_APP_INFO(entry.get()), nullptr, nullptr, &raw);
  std::unique_ptr<GError, GErrorFree> failure(raw);
  return launched ? kShellOk : kShellDamaged;
}

bool CanEnter(const QByteArray& folder) {
  const QFileInfo info(QFile::decodeName(folder));
  return info.isDir() && access(folder.constData(), X_OK) == 0;
}

// The result code of a program that exists but did not start.
int ResultOfFailedStart(int failure, const QByteArray& program, const QByteArray& workDir) {
  if (!workDir.isEmpty() && !CanEnter(workDir)) return kShellPathNotFound;
  switch (failure) {
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return kShellAccessDenied;
    case ENOENT:
      // Still there: its interpreter or loader is missing.
      return QFileInfo::exists(QFile::decodeName(program)) ? kShellDamaged : kShellFileNotFound;
    default:
      return kShellDamaged;
  }
}

int StartProgram(const QString& path, const QString& workDir) {
  const QByteArray program = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  const QByteArray folder = QFile::encodeName(workDir);
  const int failure = SpawnDetached({program}, folder);
  return failure == 0 ? kShellOk : ResultOfFailedStart(failure, program, folder);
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

int OpenStandIn(const StandIn& standIn) {
  switch (standIn.kind) {
    case StandIn::Kind::kDesktopEntry:
      return OpenDesktopEntry(standIn.path);
    case StandIn::Kind::kDocument:
      return OpenDocument(standIn.path);
  }
  return kShellDamaged;
}

}  // namespace

int GioShell::Open(const QString& file, const QString& workDir) {
  if (file.trimmed().isEmpty()) return kShellFileNotFound;
  const QString path = Resolve(file, workDir);
  const QFileInfo info(path);
  if (!info.exists()) {
    if (const auto standIn = FindStandIn(file, workDir, helpPage_)) return OpenStandIn(*standIn);
    // A program followed by arguments, or a quoted one, is left to the
    // command-line start; only a single path can name a missing folder.
    if (LooksLikeCommandLine(file)) return kShellFileNotFound;
    return QFileInfo(info.absolutePath()).isDir() ? kShellFileNotFound : kShellPathNotFound;
  }
  const QByteArray native = QFile::encodeName(path);
  if (access(native.constData(), R_OK) != 0 && !info.isDir()) return kShellAccessDenied;
  if (info.isDir()) return OpenFolder(path);
  if (path.endsWith(QStringLiteral(".desktop"))) return OpenDesktopEntry(path);
  // Every file on some file systems has the executable bit; only a real
  // program is started, anything else opens as a document.
  if (info.isFile() && access(native.constData(), X_OK) == 0 && IsProgramFile(native)) {
    return StartProgram(path, workDir);
  }
  return OpenDocument(path);
}

bool GioShell::StartCommandLine(const QString& commandLine, QString* error) {
  QString reason;
  const auto args = SplitCommandLine(commandLine, &reason);
  if (!args) {
    if (error) {
      *error =
          QStringLiteral("コマンドラインを解釈できませんでした: %1\n%2").arg(commandLine, reason);
    }
    return false;
  }
  const int failure = SpawnDetached(*args, {});
  if (failure != 0 && error) {
    *error = QStringLiteral("プログラムを起動できませんでした: %1\n%2")
                 .arg(commandLine, DescribeStartFailure(failure));
  }
  return failure == 0;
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
