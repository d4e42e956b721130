#include "platform/gio/gio_shell.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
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

// A stored file and working folder as they lead on this machine.
struct Resolved {
  ResolvedPath target;
  ResolvedPath folder;

  // The working folder to start in; empty when there is none or it leads nowhere.
  QString Folder() const { return folder.Resolved() ? folder.path : QString(); }
};

Resolved ResolveStart(const QString& file, const QString& workDir, const WinePrefix& prefix) {
  Resolved resolved;
  if (!workDir.isEmpty()) resolved.folder = ResolveWindowsPath(workDir, prefix);
  resolved.target = ResolveWindowsPathIn(file, workDir, prefix);
  return resolved;
}

// A stand-in is looked for when the file leads to no file: the stored
// name decides, a real file always wins.
std::optional<StandIn> StandInFor(const Resolved& resolved, const QString& file,
                                  const QString& helpPage) {
  if (!resolved.target.Resolved()) return StandInNamed(WindowsFileName(file), helpPage);
  return FindStandIn(resolved.target.path, resolved.Folder(), helpPage);
}

bool IsDesktopEntryFile(const QString& path) { return path.endsWith(QStringLiteral(".desktop")); }

// What Windows starts as a program or through its shell, Wine does here.
bool IsWindowsProgram(const QString& path) {
  static const QStringList kSuffixes = {QStringLiteral("exe"), QStringLiteral("com"),
                                        QStringLiteral("bat"), QStringLiteral("cmd"),
                                        QStringLiteral("msi"), QStringLiteral("lnk")};
  return kSuffixes.contains(QFileInfo(path).suffix().toLower());
}

// Programs that the kernel starts by itself: ELF binaries and "#!" scripts
// with the executable bit. A ".exe" may be one of them.
bool IsNativeProgram(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  return QFileInfo(path).isFile() && access(native.constData(), X_OK) == 0 && IsProgramFile(native);
}

QByteArray WineProgram() {
  for (const char* name : {"wine", "wine64"}) {
    gchar* found = g_find_program_in_path(name);
    const QByteArray program(found);
    g_free(found);
    if (!program.isEmpty()) return program;
  }
  return {};
}

QString WineMissing(const QString& file) {
  return QStringLiteral(
             "Windows のプログラムを起動するには Wine が必要です: %1\n"
             "Wine をインストールしてください (sudo apt-get install wine)。")
      .arg(file.trimmed());
}

QString NoStandInInstalled(const QString& file) {
  return QStringLiteral(
             "%1 の代わりに起動できるプログラムがこのパソコンにありません。\n"
             "同じ働きのプログラムをインストールしてください。")
      .arg(WindowsFileName(file));
}

bool LaunchWith(GAppInfo* app, const QString& path) {
  GPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
  GList files = {file.get(), nullptr, nullptr};
  GError* raw = nullptr;
  const gboolean launched = g_app_info_launch(app, &files, nullptr, &raw);
  std::unique_ptr<GError, GErrorFree> failure(raw);
  return launched;
}

void EnterFolder(gpointer folder) {
  // In the started child, before its program runs; a folder that cannot be
  // entered leaves it where the bar is.
  [[maybe_unused]] const int entered = chdir(static_cast<const char*>(folder));
}

// Launches the application, with the file when there is one, in the folder
// its desktop entry names or else in the home folder: never in the folder
// the bar was left in.
bool LaunchInOwnFolder(GAppInfo* app, const QString& file) {
  const QByteArray uri = file.isEmpty() ? QByteArray() : QUrl::fromLocalFile(file).toEncoded();
  GList uris = {const_cast<char*>(uri.constData()), nullptr, nullptr};
  GList* list = file.isEmpty() ? nullptr : &uris;
  GError* raw = nullptr;
  gboolean launched = FALSE;
  if (G_IS_DESKTOP_APP_INFO(app)) {
    GDesktopAppInfo* entry = G_DESKTOP_APP_INFO(app);
    gchar* ownPath = g_desktop_app_info_get_string(entry, "Path");
    const bool hasOwnPath = ownPath != nullptr && *ownPath != '\0';
    g_free(ownPath);
    // The child is started before the call returns.
    QByteArray home = QFile::encodeName(QDir::homePath());
    launched = g_desktop_app_info_launch_uris_as_manager(entry, list, nullptr, G_SPAWN_SEARCH_PATH,
                                                         hasOwnPath ? nullptr : EnterFolder,
                                                         home.data(), nullptr, nullptr, &raw);
  } else {
    launched = g_app_info_launch_uris(app, list, nullptr, &raw);
  }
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
  return LaunchInOwnFolder(G_APP_INFO(entry.get()), {}) ? kShellOk : kShellDamaged;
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

// A Windows program through Wine, without a shell: programs by themselves,
// everything else (batch files, installers, shortcuts) through Wine's own
// "start", which opens a file the way Windows would.
int StartWithWine(const QString& path, const QString& workDir) {
  const QByteArray wine = WineProgram();
  if (wine.isEmpty()) return kShellNoAssociation;
  const QByteArray program = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  const QString suffix = QFileInfo(path).suffix().toLower();
  std::vector<QByteArray> argv = {wine, program};
  if (suffix != u"exe" && suffix != u"com") argv = {wine, "start", "/unix", program};
  const QByteArray folder = QFile::encodeName(workDir);
  const int failure = SpawnDetached(argv, folder);
  return failure == 0 ? kShellOk : ResultOfFailedStart(failure, wine, folder);
}

int OpenDocument(const QString& path, bool inOwnFolder = false) {
  GPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
  GPtr<GFileInfo> info(g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                         G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  if (!info) return kShellAccessDenied;
  const char* type = g_file_info_get_content_type(info.get());
  if (!type) return kShellNoAssociation;
  GPtr<GAppInfo> app(g_app_info_get_default_for_type(type, FALSE));
  if (!app) return kShellNoAssociation;
  const bool launched =
      inOwnFolder ? LaunchInOwnFolder(app.get(), path) : LaunchWith(app.get(), path);
  return launched ? kShellOk : kShellDamaged;
}

// A stand-in is no program of the row's: it starts where the desktop
// starts its programs, not in the row's folder.
int OpenStandIn(const StandIn& standIn) {
  switch (standIn.kind) {
    case StandIn::Kind::kDesktopEntry:
      return OpenDesktopEntry(standIn.path);
    case StandIn::Kind::kDocument:
      return OpenDocument(standIn.path, true);
  }
  return kShellDamaged;
}

}  // namespace

GioShell::GioShell() : prefix_([] { return UserWinePrefix(QString()); }) {}

StartPlan GioShell::PlanStart(const QString& file, const QString& workDir) {
  if (file.trimmed().isEmpty()) return {};
  const Resolved resolved = ResolveStart(file, workDir, prefix_());
  if (StandInFor(resolved, file, helpPage_)) return {QString(), true};
  if (!resolved.target.Resolved()) return {resolved.target.reason, false};
  const QFileInfo info(Resolve(resolved.target.path, resolved.Folder()));
  if (info.isFile() && IsDesktopEntryFile(info.filePath())) return {QString(), true};
  if (!resolved.folder.Resolved()) return {resolved.folder.reason, false};
  if (IsMissingAccessory(resolved.target.path, resolved.Folder())) {
    return {NoStandInInstalled(file), false};
  }
  if (info.isFile() && IsWindowsProgram(info.filePath()) && !IsNativeProgram(info.filePath()) &&
      WineProgram().isEmpty()) {
    return {WineMissing(file), false};
  }
  return {};
}

int GioShell::Open(const QString& file, const QString& workDir) {
  if (file.trimmed().isEmpty()) return kShellFileNotFound;
  const Resolved resolved = ResolveStart(file, workDir, prefix_());
  if (!resolved.target.Resolved()) {
    if (const auto standIn = StandInFor(resolved, file, helpPage_)) return OpenStandIn(*standIn);
    return kShellPathNotFound;
  }
  const QString folder = resolved.Folder();
  const QString path = Resolve(resolved.target.path, folder);
  const QFileInfo info(path);
  if (!info.exists()) {
    if (const auto standIn = StandInFor(resolved, file, helpPage_)) return OpenStandIn(*standIn);
    // A program followed by arguments, or a quoted one, is left to the
    // command-line start; only a single path can name a missing folder.
    if (!resolved.target.windows && LooksLikeCommandLine(file)) return kShellFileNotFound;
    return QFileInfo(info.absolutePath()).isDir() ? kShellFileNotFound : kShellPathNotFound;
  }
  const QByteArray native = QFile::encodeName(path);
  if (access(native.constData(), R_OK) != 0 && !info.isDir()) return kShellAccessDenied;
  if (info.isDir()) return OpenFolder(path);
  if (IsDesktopEntryFile(path)) return OpenDesktopEntry(path);
  // Every file on some file systems has the executable bit; only a real
  // program is started, anything else opens as a document.
  if (IsNativeProgram(path)) return StartProgram(path, folder);
  if (info.isFile() && IsWindowsProgram(path)) return StartWithWine(path, folder);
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
  const ResolvedPath resolved = ResolveWindowsPath(folder, prefix_());
  if (!resolved.Resolved()) {
    if (error) *error = resolved.reason;
    return false;
  }
  if (chdir(QFile::encodeName(resolved.path).constData()) == 0) return true;
  if (error) {
    const QString shown =
        resolved.windows ? QStringLiteral("%1 (%2)").arg(folder.trimmed(), resolved.path) : folder;
    *error = QStringLiteral("作業フォルダに移動できませんでした: %1\n%2")
                 .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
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
