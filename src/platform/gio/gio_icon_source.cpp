#include "platform/gio/gio_icon_source.h"

#include <glib.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "platform/gio/icon_decode.h"
#include "platform/gio/icon_default_app.h"
#include "platform/gio/spawn.h"
#include "platform/icons/desktop_entry.h"
#include "platform/icons/ico_file.h"
#include "platform/icons/key_file.h"
#include "platform/icons/pe_file.h"
#include "platform/icons/shell_link.h"

namespace qx {
namespace {

// Enough of a file to tell its kind: the signatures, and the new-header
// offset of a Windows program in any real one.
constexpr qint64 kHeadBytes = 64 * 1024;
// The head of a file of any size may be read: a large program still has the
// icon of its desktop entry.
constexpr qint64 kAnySize = std::numeric_limits<qint64>::max();
// Kept icons beyond this are dropped all at once; a bar shows 30 at a time.
constexpr int kMaxExtracted = 4096;

bool IsIconSuffix(const QString& suffix) { return suffix == u"ico" || suffix == u"cur"; }

bool IsReadableImage(const QByteArray& head, const QString& suffix) {
  return !ImageFormatOf(head, suffix).isEmpty();
}

bool IsExecutable(const QString& file) {
  return ::access(QFile::encodeName(file).constData(), X_OK) == 0;
}

std::optional<QString> ExistingFile(const QString& path) {
  if (IdentityOfFile(path)) return path;
  return std::nullopt;
}

// The theme's icon of a program that has none of its own.
const QString kGenericProgramIcon = QStringLiteral("application-x-executable");

std::optional<QString> FindInSearchPath(const QByteArray& name) {
  gchar* found = g_find_program_in_path(name.constData());
  if (found == nullptr) return std::nullopt;
  const QString path = QFile::decodeName(found);
  g_free(found);
  return path;
}

// The program that a bare command or a command line starts, found as the
// command-line start finds it: its first word by the shell's quoting, an
// absolute path or a name on the search path. A path relative to a folder
// depends on the folder the start is made in, so it names none here.
std::optional<QString> ProgramOfCommand(const QString& commandLine) {
  const auto args = SplitCommandLine(commandLine);
  if (!args || args->empty() || args->front().isEmpty()) return std::nullopt;
  const QByteArray& program = args->front();
  if (!program.contains('/')) return FindInSearchPath(program);
  const QString path = QFile::decodeName(program);
  if (!program.startsWith('/') || !IdentityOfFile(path) || !IsExecutable(path)) {
    return std::nullopt;
  }
  return path;
}

// Whether the program is the one that its bare name starts.
bool IsOnSearchPath(const QString& program) {
  const auto found = FindInSearchPath(QFile::encodeName(QFileInfo(program).fileName()));
  if (!found) return false;
  const auto foundFile = IdentityOfFile(*found);
  const auto programFile = IdentityOfFile(program);
  return foundFile && programFile && foundFile->device == programFile->device &&
         foundFile->inode == programFile->inode;
}

}  // namespace

GioIconSource::GioIconSource(QString themeName)
    : theme_(std::move(themeName)), windowsPaths_([] { return UserWinePrefix(QString()); }) {}

void GioIconSource::SetPixelScale(int scale) {
  side_ = scale >= 2 ? kSharpIconSide : kSmallIconSide;
}

// A Windows path is resolved when it is asked for, again once a folder that
// decided it changed; one that leads nowhere has no icon. Any other value
// that is no file may be a command.
std::optional<PixelImage> GioIconSource::SmallIcon(const QString& file, int index) {
  if (!IsWindowsPath(file)) return IconOfFile(file, index, Missing::kMayBeCommand);
  const ResolvedPath resolved = windowsPaths_.Resolve(file);
  if (!resolved.Resolved()) return std::nullopt;
  return IconOfFile(resolved.path, index, Missing::kNoIcon);
}

std::optional<PixelImage> GioIconSource::IconOfFile(const QString& file, int index,
                                                    Missing missing) {
  const auto identity = IdentityOfFile(file);
  if (!identity) {
    return missing == Missing::kMayBeCommand ? FromCommand(file, index) : std::nullopt;
  }
  if (identity->size == 0) return std::nullopt;
  if (const Extracted* kept = Kept(file, index, *identity)) return kept->icon;
  // A desktop entry read before names the same icon while it is the same file.
  if (const auto kept = entryIcons_.constFind(file);
      kept != entryIcons_.constEnd() && kept->identity == *identity) {
    return index == 0 ? FromIconNameOf(kept->icon) : std::nullopt;
  }

  if (const auto plain = plainFiles_.constFind(file);
      plain != plainFiles_.constEnd() && *plain == *identity) {
    return FromPlainFile(file, index);
  }

  const auto head = ReadRegularFile(file, kAnySize, kHeadBytes);
  if (!head) return std::nullopt;
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (LooksLikePeFile(head->bytes)) return FromContainer(file, index, Container::kPe);
  // The remaining kinds hold one icon each.
  if (suffix == u"lnk" || LooksLikeShellLink(head->bytes)) {
    return index == 0 ? FromShellLink(file, *head) : std::nullopt;
  }
  const bool ico = IsIconSuffix(suffix) || LooksLikeIcoFile(head->bytes);
  if (suffix == u"desktop") {
    const auto text =
        head->identity.size <= kHeadBytes ? head : ReadRegularFile(file, kMaxKeyFileBytes);
    if (!text) return std::nullopt;
    const QString icon = KeepEntryIcon(file, *text);
    return index == 0 ? FromIconNameOf(icon) : std::nullopt;
  }
  if (index != 0) return std::nullopt;
  if (ico) return FromContainer(file, 0, Container::kIco);
  if (IsReadableImage(head->bytes, suffix)) return FromContainer(file, 0, Container::kImage);
  if (plainFiles_.size() >= kMaxExtracted) plainFiles_.clear();
  plainFiles_.insert(file, head->identity);
  return FromPlainFile(file, 0);
}

// A file of no icon kind: a program's icon is found by its name; a
// document has none of its own.
std::optional<PixelImage> GioIconSource::FromPlainFile(const QString& file, int index) {
  if (index != 0 || !IsExecutable(file)) return std::nullopt;
  return FromProgram(file);
}

qint64 GioIconSource::SizeBound(Container container) {
  switch (container) {
    case Container::kPe:
      return kMaxProgramFileBytes;
    case Container::kIco:
      return kMaxIconFileBytes;
    case Container::kImage:
      return kMaxImageFileBytes;
  }
  return 0;
}

const GioIconSource::Extracted* GioIconSource::Kept(const QString& file, int index,
                                                    const FileIdentity& identity) const {
  const auto kept = extracted_.constFind({file, index, side_});
  return kept != extracted_.constEnd() && kept->identity == identity ? &*kept : nullptr;
}

std::optional<PixelImage> GioIconSource::FromContainer(const QString& file, int index,
                                                       Container container) {
  const auto bytes = ReadRegularFile(file, SizeBound(container));
  if (!bytes) return std::nullopt;
  auto icon = Extract(*bytes, file, index, container);
  if (extracted_.size() >= kMaxExtracted) extracted_.clear();
  extracted_.insert({file, index, side_}, Extracted{bytes->identity, icon});
  return icon;
}

std::optional<PixelImage> GioIconSource::Extract(const FileBytes& file, const QString& path,
                                                 int index, Container container) {
  switch (container) {
    case Container::kPe: {
      const auto picture = ReadPeSmallIcon(file.bytes, index, side_);
      return picture ? DecodeIconPicture(*picture, side_) : std::nullopt;
    }
    case Container::kIco: {
      const auto picture = ReadIcoSmallIcon(file.bytes, side_);
      return picture ? DecodeIconPicture(*picture, side_) : std::nullopt;
    }
    case Container::kImage:
      return DecodeImageFile(file.bytes, QFileInfo(path).suffix(), side_);
  }
  return std::nullopt;
}

QString GioIconSource::KeepEntryIcon(const QString& file, const FileBytes& text) {
  const auto entry = ReadDesktopEntry(text.bytes);
  const QString icon = entry ? entry->icon : QString();
  if (entryIcons_.size() >= kMaxExtracted) entryIcons_.clear();
  entryIcons_.insert(file, EntryIcon{text.identity, icon});
  return icon;
}

std::optional<PixelImage> GioIconSource::FromIconNameOf(const QString& entryIcon) {
  return entryIcon.isEmpty() ? std::nullopt : FromIconName(entryIcon);
}

bool GioIconSource::LeavesOpen() {
  if (appsPutOff_) ++leftOpen_;
  return appsPutOff_;
}

// A command's icon is the one of the program it starts.
std::optional<PixelImage> GioIconSource::FromCommand(const QString& commandLine, int index) {
  if (index != 0) return std::nullopt;
  const auto program = ProgramOfCommand(commandLine);
  if (!program) return std::nullopt;
  return IconOfFile(*program, 0, Missing::kNoIcon);
}

// A program shows the icon of the desktop entry that runs it, or, for the
// one its bare name starts, of the entry named after it; else the theme
// icon of its name; else, being a program, the theme's generic one.
std::optional<PixelImage> GioIconSource::FromProgram(const QString& file) {
  if (LeavesOpen()) return std::nullopt;
  const ProgramFacts facts = FactsOf(file);
  if (!facts.entryFile.isEmpty()) {
    if (auto icon = SmallIcon(facts.entryFile, 0)) return icon;
  }
  if (auto icon = FromIconName(QFileInfo(file).fileName())) return icon;
  return facts.isProgram ? FromGenericProgramIcon() : std::nullopt;
}

std::optional<PixelImage> GioIconSource::FromGenericProgramIcon() {
  return FromIconName(kGenericProgramIcon);
}

// Which entry runs a program takes a look at every entry naming it and at
// the search path; it is kept for this version of the file until the
// installed applications change.
GioIconSource::ProgramFacts GioIconSource::FactsOf(const QString& file) {
  const auto identity = IdentityOfFile(file);
  const unsigned changes = apps_.Changes();
  if (const auto kept = programs_.constFind(file); identity && kept != programs_.constEnd() &&
                                                   kept->identity == *identity &&
                                                   kept->appChanges == changes) {
    return *kept;
  }
  ProgramFacts facts;
  facts.appChanges = changes;
  facts.isProgram = IsProgramFile(QFile::encodeName(file));
  if (const auto entryFile = apps_.EntryRunning(file)) {
    facts.entryFile = *entryFile;
  } else if (IsOnSearchPath(file)) {
    const QString id = QFileInfo(file).fileName() + QStringLiteral(".desktop");
    facts.entryFile = apps_.EntryWithId(id).value_or(QString());
  }
  if (!identity) return facts;
  facts.identity = *identity;
  if (programs_.size() >= kMaxExtracted) programs_.clear();
  programs_.insert(file, facts);
  return facts;
}

std::optional<PixelImage> GioIconSource::FromIconName(const QString& name) {
  if (auto icon = FromIconName(name, side_)) return icon;
  // The icon found for the larger side may not decode where the 16 × 16 one does.
  return side_ != kSmallIconSide ? FromIconName(name, kSmallIconSide) : std::nullopt;
}

std::optional<PixelImage> GioIconSource::FromIconName(const QString& name, int side) {
  const auto iconFile = IconFileOf(name, side);
  if (!iconFile) return std::nullopt;
  const auto identity = IdentityOfFile(*iconFile);
  if (!identity) return std::nullopt;
  if (const Extracted* kept = Kept(*iconFile, 0, *identity)) return kept->icon;
  const auto head = ReadRegularFile(*iconFile, kMaxImageFileBytes, kHeadBytes);
  if (!head) return std::nullopt;
  const bool ico =
      IsIconSuffix(QFileInfo(*iconFile).suffix().toLower()) || LooksLikeIcoFile(head->bytes);
  return FromContainer(*iconFile, 0, ico ? Container::kIco : Container::kImage);
}

std::optional<QString> GioIconSource::IconFileOf(const QString& name, int side) {
  if (!QDir::isAbsolutePath(name)) return theme_.FindIcon(name, side);
  // An absolute Icon may leave out its extension.
  if (auto found = ExistingFile(name)) return found;
  for (const char* extension : {".png", ".svg", ".xpm"}) {
    if (auto found = ExistingFile(name + QLatin1String(extension))) return found;
  }
  return std::nullopt;
}

std::optional<QString> GioIconSource::FindExecutable(const QString& file) {
  if (file.isEmpty()) return std::nullopt;
  if (!IsWindowsPath(file)) return ProgramOfFile(file);
  const ResolvedPath resolved = windowsPaths_.Resolve(file);
  if (resolved.Resolved()) return ProgramOfFile(resolved.path);
  // A Windows accessory stands in by its name also where its drive is not mapped.
  if (LeavesOpen()) return std::nullopt;
  return ProgramOfStandIn(StandInNamed(WindowsFileName(file), helpPage_));
}

std::optional<QString> GioIconSource::ProgramOfStandIn(const std::optional<StandIn>& standIn) {
  if (!standIn) return std::nullopt;
  if (standIn->kind == StandIn::Kind::kDesktopEntry) return standIn->path;
  return DefaultApplicationOf(standIn->path);
}

std::optional<QString> GioIconSource::ProgramOfFile(const QString& file) {
  if (!QFileInfo::exists(file)) {
    if (LeavesOpen()) return std::nullopt;
    return ProgramOfStandIn(FindStandIn(file, QString(), helpPage_));
  }
  const QString path = QFileInfo(file).absoluteFilePath();
  const auto identity = IdentityOfFile(path);
  if (identity) {
    // A program, a Windows program included, and a desktop entry open
    // themselves; the file is read only when its name and mode do not tell.
    const auto isPeFile = [&path] {
      const auto head = ReadRegularFile(path, kAnySize, kHeadBytes);
      return head && LooksLikePeFile(head->bytes);
    };
    if (QFileInfo(path).suffix().toLower() == u"desktop" || IsExecutable(path) || isPeFile()) {
      return path;
    }
  }
  if (LeavesOpen()) return std::nullopt;
  return OpenerOf(path, identity);
}

// The content type and the default application of a document are asked of
// GIO once for each version of it, until GIO reports a change of the
// applications or of the defaults chosen.
std::optional<QString> GioIconSource::OpenerOf(const QString& path,
                                               const std::optional<FileIdentity>& identity) {
  if (!identity) return DefaultApplicationOf(path);
  const unsigned changes = apps_.Changes();
  const auto kept = openers_.constFind(path);
  if (kept != openers_.constEnd() && kept->identity == *identity && kept->appChanges == changes) {
    return kept->program;
  }
  if (openers_.size() >= kMaxExtracted) openers_.clear();
  auto program = DefaultApplicationOf(path);
  openers_.insert(path, Opener{*identity, changes, program});
  return program;
}

}  // namespace qx
