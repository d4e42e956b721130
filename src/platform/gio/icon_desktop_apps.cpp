/*
 * Keeps two tables of the installed applications, one by the file name of the program they run and
 * one by desktop id. The monitor's signal only marks the tables stale; the next question rebuilds
 * both before it looks anything up. A program is first narrowed down by file name and then
 * confirmed by comparing canonical paths, so the search path and symbolic links are followed for a
 * few candidates instead of for every application.
 */
#include "platform/gio/icon_desktop_apps.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include "platform/gio/icon_xdg_dirs.h"
#include "platform/icons/desktop_entry.h"

namespace qx {
namespace {

// A key the entry lacks gives a null string, which Rebuild drops from the programs.
QString StringOf(GDesktopAppInfo* info, const char* key) {
  gchar* value = g_desktop_app_info_get_string(info, key);
  const QString text = QString::fromUtf8(value);
  g_free(value);
  return text;
}

// The place of an entry's applications folder in the search path; entries
// of earlier folders win.
int PrecedenceOf(const QString& entryFile, const QStringList& appFolders) {
  // The added slash keeps a folder such as /usr/share/applications from claiming entries in
  // /usr/share/applications-old. An entry under none of the folders gets the list's size, and so
  // sorts last.
  for (int i = 0; i < appFolders.size(); ++i) {
    if (entryFile.startsWith(appFolders[i] + u'/')) return i;
  }
  return static_cast<int>(appFolders.size());
}

// A path that does not exist has no canonical form; it is then only tidied, so that it can still
// be compared.
QString CanonicalOrSelf(const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

}  // namespace

DesktopApps::DesktopApps() {
  GAppInfoMonitor* monitor = g_app_info_monitor_get();
  monitor_ = monitor;
  handler_ = g_signal_connect(monitor, "changed", G_CALLBACK(&DesktopApps::OnChanged), this);
}

DesktopApps::~DesktopApps() {
  // The monitor may live on after this reference is dropped, so the handler must go first: it
  // holds a bare pointer to this object.
  g_signal_handler_disconnect(monitor_, handler_);
  g_object_unref(monitor_);
}

void DesktopApps::OnChanged(void*, void* self) {
  auto* apps = static_cast<DesktopApps*>(self);
  // Several changes in a row cost one rebuild, at the next question.
  apps->stale_ = true;
  ++apps->changes_;
}

void DesktopApps::Rebuild() {
  appsByProgramName_.clear();
  entryFilesById_.clear();
  QStringList appFolders;
  for (const QString& dataDir : XdgDataSearchPath())
    appFolders << dataDir + QStringLiteral("/applications");
  GList* all = g_app_info_get_all();
  for (GList* item = all; item != nullptr; item = item->next) {
    if (!G_IS_DESKTOP_APP_INFO(item->data)) continue;
    auto* info = G_DESKTOP_APP_INFO(item->data);
    const QString entryFile = QString::fromUtf8(g_desktop_app_info_get_filename(info));
    if (entryFile.isEmpty()) continue;
    const int precedence = PrecedenceOf(entryFile, appFolders);
    // GIO lists an id once, from the folder that wins.
    if (const char* id = g_app_info_get_id(G_APP_INFO(info))) {
      entryFilesById_.insert(QString::fromUtf8(id), entryFile);
    }
    // Exec naming /usr/bin/foo and TryExec naming foo are different strings, so both are kept, and
    // both are filed under "foo".
    QStringList programs{DesktopEntryProgram(StringOf(info, "Exec")), StringOf(info, "TryExec")};
    programs.removeAll(QString());
    programs.removeDuplicates();
    for (const QString& program : programs) {
      appsByProgramName_[QFileInfo(program).fileName()].push_back(
          App{entryFile, program, precedence});
    }
  }
  g_list_free_full(all, g_object_unref);
  for (auto& apps : appsByProgramName_) {
    std::stable_sort(apps.begin(), apps.end(), [](const App& a, const App& b) {
      return std::tie(a.precedence, a.entryFile) < std::tie(b.precedence, b.entryFile);
    });
  }
  stale_ = false;
}

std::optional<QString> DesktopApps::EntryRunning(const QString& programPath) {
  if (stale_) Rebuild();
  const QString wanted = CanonicalOrSelf(QFileInfo(programPath).absoluteFilePath());
  // Both names are tried because an entry may name a link or its target: if /usr/bin/vi links to
  // /usr/bin/vim, the applications under "vi" are checked first, then those under "vim".
  QStringList names{QFileInfo(programPath).fileName(), QFileInfo(wanted).fileName()};
  names.removeDuplicates();
  for (const QString& name : names) {
    const auto apps = appsByProgramName_.constFind(name);
    if (apps == appsByProgramName_.constEnd()) continue;
    for (const App& app : *apps) {
      const QString path = QDir::isAbsolutePath(app.program)
                               ? app.program
                               : QStandardPaths::findExecutable(app.program);
      if (!path.isEmpty() && CanonicalOrSelf(path) == wanted) return app.entryFile;
    }
  }
  return std::nullopt;
}

std::optional<QString> DesktopApps::EntryWithId(const QString& desktopId) {
  if (stale_) Rebuild();
  const auto found = entryFilesById_.constFind(desktopId);
  if (found == entryFilesById_.constEnd()) return std::nullopt;
  return *found;
}

}  // namespace qx
