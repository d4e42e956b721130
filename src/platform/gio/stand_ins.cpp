#include "platform/gio/stand_ins.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/gio/icon_xdg_dirs.h"

namespace qx {
namespace {

// One way of finding a program for a job, tried in the order listed.
struct Lookup {
  enum class By { kContentType, kCategories, kDesktopId, kHelpPage };
  By by;
  // A content type, the categories an entry must all have (";" between
  // them, "!" before one it must not have), or a desktop id.
  const char* what = "";
};

using By = Lookup::By;

struct Accessory {
  const char* fileName;
  std::vector<Lookup> lookups;
};

// The standard tools and the Linux programs that do their jobs. An
// accessory not listed (Defrag, Dialer, Packager, Directcc, Progman) has no
// counterpart and stays a missing file.
const Accessory kAccessories[] = {
    {"Notepad.exe", {{By::kContentType, "text/plain"}}},
    {"Wordpad.exe", {{By::kCategories, "WordProcessor"}, {By::kContentType, "application/rtf"}}},
    {"Mspaint.exe", {{By::kCategories, "RasterGraphics;!Viewer"}}},
    // Some calculators name no category of their own.
    {"Calc.exe",
     {{By::kCategories, "Calculator"},
      {By::kDesktopId, "org.gnome.Calculator.desktop"},
      {By::kDesktopId, "galculator.desktop"},
      {By::kDesktopId, "org.kde.kcalc.desktop"},
      {By::kDesktopId, "mate-calc.desktop"},
      {By::kDesktopId, "qalculate-gtk.desktop"}}},
    {"Control.exe",
     {{By::kDesktopId, "org.gnome.Settings.desktop"},
      {By::kDesktopId, "gnome-control-center.desktop"},
      {By::kDesktopId, "xfce-settings-manager.desktop"},
      {By::kDesktopId, "systemsettings.desktop"},
      {By::kDesktopId, "lxqt-config.desktop"},
      {By::kDesktopId, "matecc.desktop"},
      {By::kCategories, "Settings;DesktopSettings"}}},
    {"Scandskw.exe",
     {{By::kDesktopId, "org.gnome.DiskUtility.desktop"},
      {By::kDesktopId, "gnome-disks.desktop"},
      {By::kDesktopId, "org.kde.partitionmanager.desktop"},
      {By::kDesktopId, "gparted.desktop"}}},
    {"Sysmon.exe", {{By::kCategories, "System;Monitor"}}},
    {"Rsrcmtr.exe", {{By::kCategories, "System;Monitor"}}},
    {"Taskman.exe", {{By::kCategories, "System;Monitor"}}},
    {"Regedit.exe",
     {{By::kDesktopId, "ca.desrt.dconf-editor.desktop"},
      {By::kDesktopId, "dconf-editor.desktop"},
      {By::kDesktopId, "gconf-editor.desktop"}}},
    {"Winfile.exe", {{By::kCategories, "FileManager"}}},
    {"Command.COM", {{By::kCategories, "TerminalEmulator"}}},
    {"Welcome.exe", {{By::kHelpPage}}},
    {"Charmap.exe",
     {{By::kDesktopId, "org.gnome.Characters.desktop"},
      {By::kDesktopId, "gucharmap.desktop"},
      {By::kDesktopId, "org.kde.kcharselect.desktop"},
      {By::kDesktopId, "kcharselect.desktop"}}},
    {"Mplayer.exe",
     {{By::kContentType, "video/mp4"},
      {By::kContentType, "video/x-matroska"},
      {By::kContentType, "video/webm"},
      {By::kContentType, "video/mpeg"},
      {By::kContentType, "video/x-msvideo"}}},
    // Only a player of audio CDs will do.
    {"Cdplayer.exe", {{By::kContentType, "x-content/audio-cdda"}}},
    {"Sndrec32.exe",
     {{By::kCategories, "Recorder"},
      {By::kDesktopId, "org.gnome.SoundRecorder.desktop"},
      {By::kDesktopId, "audacity.desktop"}}},
    {"Sndvol32.exe", {{By::kCategories, "Mixer"}}},
    {"Mshearts.exe", {{By::kCategories, "CardGame"}}},
    {"Freecell.exe", {{By::kCategories, "CardGame"}}},
    {"Winmine.exe",
     {{By::kDesktopId, "org.gnome.Mines.desktop"},
      {By::kDesktopId, "gnome-mines.desktop"},
      {By::kDesktopId, "org.kde.kmines.desktop"},
      {By::kDesktopId, "kmines.desktop"}}},
    {"Sol.exe", {{By::kCategories, "CardGame"}}},
};

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

const Accessory* AccessoryNamed(const QString& fileName) {
  for (const Accessory& accessory : kAccessories) {
    if (fileName.compare(QLatin1String(accessory.fileName), Qt::CaseInsensitive) == 0) {
      return &accessory;
    }
  }
  return nullptr;
}

bool OnSearchPath(const QString& bareName) {
  gchar* found = g_find_program_in_path(QFile::encodeName(bareName).constData());
  g_free(found);
  return found != nullptr;
}

// Whether the file exists as the shell would find it.
bool Exists(const QString& file, const QString& workDir) {
  if (QDir::isAbsolutePath(file)) return QFileInfo::exists(file);
  if (QFileInfo::exists(QDir::current().filePath(file))) return true;
  if (!workDir.isEmpty() && QFileInfo::exists(QDir(workDir).filePath(file))) return true;
  return !file.contains(u'/') && OnSearchPath(file);
}

std::optional<QString> EntryFileOf(GAppInfo* app) {
  if (app == nullptr || !G_IS_DESKTOP_APP_INFO(app)) return std::nullopt;
  const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app));
  if (file == nullptr) return std::nullopt;
  return QString::fromUtf8(file);
}

std::optional<QString> DefaultFor(const char* contentType) {
  const GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(contentType, FALSE));
  return EntryFileOf(app.get());
}

std::optional<QString> EntryWithId(const char* desktopId) {
  // A program known by its id does the job also outside the desktop it
  // is made for, and whatever its menus show.
  const GObjectPtr<GDesktopAppInfo> app(g_desktop_app_info_new(desktopId));
  if (!app) return std::nullopt;
  return EntryFileOf(G_APP_INFO(app.get()));
}

bool HasCategories(GDesktopAppInfo* app, const QStringList& wanted) {
  const QStringList categories =
      QString::fromUtf8(g_desktop_app_info_get_categories(app)).split(u';', Qt::SkipEmptyParts);
  for (const QString& category : wanted) {
    const bool unwanted = category.startsWith(u'!');
    if (categories.contains(unwanted ? category.mid(1) : category) == unwanted) return false;
  }
  return true;
}

// The place of an entry's folder in the desktop's search path; the user's
// own entries come first.
int PrecedenceOf(const QString& entryFile) {
  const QStringList dataFolders = XdgDataSearchPath();
  for (int i = 0; i < dataFolders.size(); ++i) {
    if (entryFile.startsWith(dataFolders[i] + QStringLiteral("/applications/"))) return i;
  }
  return static_cast<int>(dataFolders.size());
}

// The first shown entry with every category: the user's own before the
// system's, a window before a terminal program, then by file name, so the
// same desktop always gives the same program.
std::optional<QString> FirstWithCategories(const char* categories) {
  const QStringList wanted = QString::fromLatin1(categories).split(u';', Qt::SkipEmptyParts);
  std::optional<std::tuple<int, bool, QString>> best;
  GList* all = g_app_info_get_all();
  for (GList* item = all; item != nullptr; item = item->next) {
    auto* info = static_cast<GAppInfo*>(item->data);
    if (!G_IS_DESKTOP_APP_INFO(info) || !g_app_info_should_show(info)) continue;
    auto* entry = G_DESKTOP_APP_INFO(info);
    const auto file = EntryFileOf(info);
    if (!file || !HasCategories(entry, wanted)) continue;
    const bool terminal = g_desktop_app_info_get_boolean(entry, "Terminal");
    const auto rank = std::make_tuple(PrecedenceOf(*file), terminal, *file);
    if (!best || rank < *best) best = rank;
  }
  g_list_free_full(all, g_object_unref);
  if (!best) return std::nullopt;
  return std::get<QString>(*best);
}

std::optional<StandIn> Find(const Lookup& lookup, const QString& helpPage) {
  std::optional<QString> entry;
  switch (lookup.by) {
    case By::kHelpPage:
      if (helpPage.isEmpty() || !QFileInfo::exists(helpPage)) return std::nullopt;
      return StandIn{StandIn::Kind::kDocument, helpPage};
    case By::kContentType:
      entry = DefaultFor(lookup.what);
      break;
    case By::kCategories:
      entry = FirstWithCategories(lookup.what);
      break;
    case By::kDesktopId:
      entry = EntryWithId(lookup.what);
      break;
  }
  if (!entry) return std::nullopt;
  return StandIn{StandIn::Kind::kDesktopEntry, *entry};
}

}  // namespace

std::optional<StandIn> FindStandIn(const QString& file, const QString& workDir,
                                   const QString& helpPage) {
  if (!IsMissingAccessory(file, workDir)) return std::nullopt;
  const QString trimmed = file.trimmed();
  return StandInNamed(trimmed.mid(trimmed.lastIndexOf(u'/') + 1), helpPage);
}

bool IsMissingAccessory(const QString& file, const QString& workDir) {
  const QString trimmed = file.trimmed();
  const QString fileName = trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
  return AccessoryNamed(fileName) != nullptr && !Exists(trimmed, workDir);
}

std::optional<StandIn> StandInNamed(const QString& fileName, const QString& helpPage) {
  const Accessory* accessory = AccessoryNamed(fileName.trimmed());
  if (accessory == nullptr) return std::nullopt;
  for (const Lookup& lookup : accessory->lookups) {
    if (auto found = Find(lookup, helpPage)) return found;
  }
  return std::nullopt;
}

}  // namespace qx
