// The icons of Windows shortcuts (.lnk), part of GioIconSource.
#include <QDir>
#include <QFileInfo>

#include "platform/gio/gio_icon_source.h"
#include "platform/linux/windows_paths.h"

namespace qx {
namespace {

constexpr int kMaxKeptLinks = 4096;

// The Windows user whose folders "%USERPROFILE%" and the like name: Wine
// calls the prefix's user after the Linux one.
QString WindowsUserName() {
  const QString user = qEnvironmentVariable("USER");
  return user.isEmpty() ? QStringLiteral("user") : user;
}

}  // namespace

std::optional<ShellLink> GioIconSource::KeptShellLink(const QString& file, const FileBytes& head) {
  if (const auto kept = links_.constFind(file);
      kept != links_.constEnd() && kept->identity == head.identity) {
    return kept->link;
  }
  const auto bytes =
      head.identity.size <= head.bytes.size() ? head : ReadRegularFile(file, kMaxShellLinkBytes);
  std::optional<ShellLink> link = bytes ? ReadShellLink(bytes->bytes) : std::nullopt;
  if (links_.size() >= kMaxKeptLinks) links_.clear();
  links_.insert(file, KeptLink{head.identity, link});
  return link;
}

// A path a shortcut holds, where it leads here: a Windows path through the
// prefix, one relative to the shortcut through the shortcut's own folder.
// Nothing when it leads nowhere or names no file or folder.
std::optional<QString> GioIconSource::ResolveLinkPath(const QString& value,
                                                      const QString& linkFolder) {
  const QString path = ExpandShellLinkVariables(value.trimmed(), WindowsUserName());
  if (path.isEmpty()) return std::nullopt;
  QString found;
  if (IsWindowsPath(path)) {
    const ResolvedPath resolved = windowsPaths_.Resolve(path);
    if (!resolved.Resolved()) return std::nullopt;
    found = resolved.path;
  } else {
    QString relative = path;
    relative.replace(u'\\', u'/');
    found = QDir::cleanPath(QDir(linkFolder).filePath(relative));
  }
  if (!IdentityOfPath(found)) return std::nullopt;
  return found;
}

std::optional<PixelImage> GioIconSource::FromShellLink(const QString& file, const FileBytes& head) {
  // A shortcut is started through Wine, so it has a program's icon at least.
  if (linkDepth_ > 0) return FromGenericProgramIcon();
  // A copy: following the shortcut may keep others in the table.
  const std::optional<ShellLink> link = KeptShellLink(file, head);
  if (!link) return FromGenericProgramIcon();
  ++linkDepth_;
  const QString linkFolder = QFileInfo(file).absolutePath();
  std::optional<PixelImage> icon;
  if (const auto iconFile = ResolveLinkPath(link->iconLocation, linkFolder)) {
    icon = IconOfFile(*iconFile, link->iconIndex, Missing::kNoIcon);
  }
  if (!icon) icon = FromLinkTarget(*link, linkFolder);
  --linkDepth_;
  return icon ? icon : FromGenericProgramIcon();
}

// The target's own icon, or, for a document, its program's.
std::optional<PixelImage> GioIconSource::FromLinkTarget(const ShellLink& link,
                                                        const QString& linkFolder) {
  std::optional<QString> target;
  for (const QString* candidate : {&link.environmentTarget, &link.target, &link.relativePath}) {
    if ((target = ResolveLinkPath(*candidate, linkFolder))) break;
  }
  if (!target) return std::nullopt;
  if (auto icon = IconOfFile(*target, 0, Missing::kNoIcon)) return icon;
  const auto program = FindExecutable(*target);
  if (!program || *program == *target) return std::nullopt;
  return IconOfFile(*program, 0, Missing::kNoIcon);
}

}  // namespace qx
