#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "platform/gio/icon_desktop_apps.h"
#include "platform/gio/icon_files.h"
#include "platform/gio/icon_theme.h"
#include "platform/gio/stand_ins.h"
#include "platform/gio/windows_path_cache.h"
#include "platform/icons.h"
#include "platform/icons/shell_link.h"
#include "platform/linux/windows_paths.h"

namespace qx {

// The icons of files as a Linux desktop shows them: icon and cursor files,
// the icon groups of Windows programs and libraries, desktop entries, image
// files, and programs through the desktop entry that runs them or the theme
// icon of their name, else the theme's generic program icon; a bare command
// or a command line by the program it starts; Windows shortcuts by the icon
// they name or their target's. The program that opens a file
// is the default application of its content type, given as its desktop entry file so that
// SmallIcon reads that application's icon from it. A Windows 95 accessory
// of the standard tools that is no file here is opened by the installed
// program that does its job.
class GioIconSource : public IconSource {
 public:
  // An empty theme name takes the desktop's current icon theme.
  explicit GioIconSource(QString themeName = QString());

  // The screen's whole device pixels per pixel. From 2 on, small icons come
  // from the 32 × 32 images of their files (a 16 × 16 one where there is
  // none), so that the surface's doubled pixels show them sharp; at 1 they
  // are 16 × 16.
  void SetPixelScale(int scale);
  // The help page, which stands in for the Windows welcome program.
  void SetHelpPage(const QString& helpPage) { helpPage_ = helpPage; }
  // Where Windows paths lead; by default the user's prefix alone.
  void SetWinePrefix(WinePrefixSource prefix) { windowsPaths_.SetPrefix(std::move(prefix)); }

  std::optional<PixelImage> SmallIcon(const QString& file, int index) override;
  std::optional<QString> FindExecutable(const QString& file) override;
  void PutOffInstalledApps(bool putOff) override { appsPutOff_ = putOff; }
  int LeftOpen() const override { return leftOpen_; }

 private:
  enum class Container { kIco, kPe, kImage };
  struct Extracted {
    FileIdentity identity;
    std::optional<PixelImage> icon;
  };
  // The program that opens a document, for this version of it.
  struct Opener {
    FileIdentity identity;
    unsigned appChanges = 0;
    std::optional<QString> program;
  };
  struct ExtractedKey {
    QString file;
    int index = 0;
    int side = 0;
    bool operator==(const ExtractedKey&) const = default;
    friend size_t qHash(const ExtractedKey& key, size_t seed = 0) {
      return qHashMulti(seed, key.file, key.index, key.side);
    }
  };

  // What tells the icon of a program, for this version of it.
  struct ProgramFacts {
    FileIdentity identity;
    unsigned appChanges = 0;
    QString entryFile;  // the desktop entry that runs it, or none
    bool isProgram = false;
  };

  // What a value that names no file may still be.
  enum class Missing { kNoIcon, kMayBeCommand };
  std::optional<PixelImage> IconOfFile(const QString& file, int index, Missing missing);
  std::optional<QString> ProgramOfFile(const QString& file);
  std::optional<QString> ProgramOfStandIn(const std::optional<StandIn>& standIn);
  static qint64 SizeBound(Container container);
  // The icon extracted before from this version of the file, if any.
  const Extracted* Kept(const QString& file, int index, const FileIdentity& identity) const;
  // An icon that depends on nothing but the file; kept with the file's identity.
  std::optional<PixelImage> FromContainer(const QString& file, int index, Container container);
  std::optional<PixelImage> Extract(const FileBytes& file, const QString& path, int index,
                                    Container container);
  // The Icon of a desktop entry, kept for this version of the file.
  QString KeepEntryIcon(const QString& file, const FileBytes& text);
  std::optional<PixelImage> FromIconNameOf(const QString& entryIcon);
  std::optional<PixelImage> FromPlainFile(const QString& file, int index);
  std::optional<PixelImage> FromCommand(const QString& commandLine, int index);
  // A Windows shortcut: the icon it names, else its target's, else the
  // generic program icon (icon_shell_links.cpp).
  std::optional<PixelImage> FromShellLink(const QString& file, const FileBytes& head);
  std::optional<ShellLink> KeptShellLink(const QString& file, const FileBytes& head);
  std::optional<QString> ResolveLinkPath(const QString& value, const QString& linkFolder);
  std::optional<PixelImage> FromLinkTarget(const ShellLink& link, const QString& linkFolder);
  std::optional<PixelImage> FromProgram(const QString& file);
  ProgramFacts FactsOf(const QString& file);
  std::optional<PixelImage> FromGenericProgramIcon();
  std::optional<PixelImage> FromIconName(const QString& name);
  std::optional<PixelImage> FromIconName(const QString& name, int side);
  std::optional<QString> IconFileOf(const QString& name, int side);
  std::optional<QString> OpenerOf(const QString& path, const std::optional<FileIdentity>& identity);
  // True, counting it, when an answer needs the installed applications now put off.
  bool LeavesOpen();

  IconThemeLookup theme_;
  DesktopApps apps_;
  int side_ = kSmallIconSide;
  QString helpPage_;
  WindowsPathCache windowsPaths_;
  QHash<ExtractedKey, Extracted> extracted_;
  QHash<QString, Opener> openers_;
  QHash<QString, ProgramFacts> programs_;
  struct KeptLink {
    FileIdentity identity;
    std::optional<ShellLink> link;  // nothing when the file is no readable shortcut
  };
  QHash<QString, KeptLink> links_;
  // Shortcuts being followed now: one to a shortcut is not followed further.
  int linkDepth_ = 0;
  struct EntryIcon {
    FileIdentity identity;
    QString icon;
  };
  QHash<QString, EntryIcon> entryIcons_;
  // Files whose content is of no icon kind (programs of this system,
  // documents), by the version read: their heads are not read again.
  QHash<QString, FileIdentity> plainFiles_;
  bool appsPutOff_ = false;
  int leftOpen_ = 0;
};

}  // namespace qx
