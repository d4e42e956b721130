#include "platform/icons/shell_link.h"

#include <QStringDecoder>
#include <cstdint>

#include "platform/icons/byte_reader.h"

namespace qx {
namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
// The class id 00021401-0000-0000-C000-000000000046 as it is stored.
constexpr char kLinkClassId[] = "\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46";
constexpr qint64 kFlagsAt = 20;
constexpr qint64 kIconIndexAt = 56;

enum LinkFlag : std::uint32_t {
  kHasTargetIdList = 0x1,
  kHasLinkInfo = 0x2,
  kHasName = 0x4,
  kHasRelativePath = 0x8,
  kHasWorkingDir = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
  kForceNoLinkInfo = 0x100,
  kHasEnvironmentTarget = 0x200,
  kHasEnvironmentIcon = 0x4000,
};

// Link information: what its flags say it holds, and its least header.
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kNetworkLinkAndSuffix = 0x2;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t kLinkInfoUnicodeHeaderSize = 0x24;
// A network link: its least size, and the flag of a valid drive letter.
constexpr std::uint32_t kNetworkLinkSize = 0x14;
constexpr std::uint32_t kValidDevice = 0x1;

// Extra data: blocks that carry a path with environment variables.
constexpr std::uint32_t kEnvironmentBlock = 0xA0000001;
constexpr std::uint32_t kIconEnvironmentBlock = 0xA0000007;
constexpr std::uint32_t kEnvironmentBlockSize = 0x314;
constexpr qint64 kEnvironmentAnsiBytes = 260;
// More blocks than any shortcut has mean damage.
constexpr int kMaxExtraBlocks = 64;

QString FromCp932(QByteArrayView bytes) {
  QStringDecoder decoder("Windows-31J");
  return decoder.decode(bytes);
}

QString FromUtf16(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf16LE);
  return decoder.decode(bytes);
}

// A text ended by NUL within block; nothing when no NUL comes before its end.
std::optional<QString> AnsiZ(QByteArrayView block, qint64 offset) {
  if (offset < 0 || offset >= block.size()) return std::nullopt;
  const QByteArrayView rest = block.sliced(offset);
  const qsizetype end = rest.indexOf('\0');
  if (end < 0) return std::nullopt;
  return FromCp932(rest.first(end));
}

std::optional<QString> UnicodeZ(QByteArrayView block, qint64 offset) {
  const ByteReader reader(block);
  for (qint64 at = offset; reader.Has(at, 2); at += 2) {
    if (*reader.U16(at) == 0) return FromUtf16(block.sliced(offset, at - offset));
  }
  return std::nullopt;
}

QString JoinWindowsPath(const QString& base, const QString& suffix) {
  if (base.isEmpty() || suffix.isEmpty() || base.endsWith(u'\\')) return base + suffix;
  return base + u'\\' + suffix;
}

// The item id list: a size, then items that each begin with their own
// size, ended by an empty one. It names the target in the shell's own
// terms; only its extent matters here. The end of the list, or nothing.
std::optional<qint64> SkipTargetIdList(const ByteReader& reader, qint64 at) {
  const auto listSize = reader.U16(at);
  if (!listSize || !reader.Has(at + 2, *listSize)) return std::nullopt;
  const qint64 end = at + 2 + *listSize;
  for (qint64 item = at + 2;;) {
    if (item + 2 > end) return std::nullopt;
    const std::uint16_t itemSize = *reader.U16(item);
    if (itemSize == 0) return item + 2 == end ? std::optional<qint64>(end) : std::nullopt;
    if (itemSize < 2) return std::nullopt;
    item += itemSize;
  }
}

// The network path of a network link: the mapped drive letter where it
// had one (a drive can be mapped again here), else the share's own name.
std::optional<QString> NetworkPath(QByteArrayView info, qint64 offset) {
  const ByteReader reader(info);
  const auto size = reader.U32(offset);
  if (!size || *size < kNetworkLinkSize || !reader.Has(offset, *size)) return std::nullopt;
  const QByteArrayView link = info.sliced(offset, *size);
  const ByteReader fields(link);
  const std::uint32_t flags = *fields.U32(4);
  const std::uint32_t netNameAt = *fields.U32(8);
  const std::uint32_t deviceAt = *fields.U32(12);
  if ((flags & kValidDevice) != 0) {
    if (const auto device = AnsiZ(link, deviceAt); device && !device->isEmpty()) return device;
  }
  return AnsiZ(link, netNameAt);
}

// The target path of the link information; empty when it keeps none.
std::optional<QString> LinkInfoTarget(QByteArrayView info) {
  const ByteReader reader(info);
  const auto headerSize = reader.U32(4);
  if (!headerSize || *headerSize < kLinkInfoHeaderSize || !reader.Has(0, *headerSize)) {
    return std::nullopt;
  }
  const std::uint32_t flags = *reader.U32(8);
  const bool unicode = *headerSize >= kLinkInfoUnicodeHeaderSize;
  std::optional<QString> suffix = QString();
  if (unicode && *reader.U32(32) != 0) {
    suffix = UnicodeZ(info, *reader.U32(32));
  } else if (*reader.U32(24) != 0) {
    suffix = AnsiZ(info, *reader.U32(24));
  }
  if (!suffix) return std::nullopt;
  if ((flags & kVolumeIdAndLocalBasePath) != 0) {
    const auto base = unicode && *reader.U32(28) != 0 ? UnicodeZ(info, *reader.U32(28))
                                                      : AnsiZ(info, *reader.U32(16));
    if (!base) return std::nullopt;
    // The base is the whole path up to the suffix.
    return *base + *suffix;
  }
  if ((flags & kNetworkLinkAndSuffix) != 0) {
    const auto share = NetworkPath(info, *reader.U32(20));
    if (!share) return std::nullopt;
    return JoinWindowsPath(*share, *suffix);
  }
  return QString();
}

// One string of the string data: a count of characters, then the
// characters. The end of it, or nothing.
std::optional<qint64> ReadString(const ByteReader& reader, qint64 at, bool unicode, QString* text) {
  const auto count = reader.U16(at);
  if (!count) return std::nullopt;
  const qint64 bytes = qint64{*count} * (unicode ? 2 : 1);
  const auto slice = reader.Slice(at + 2, bytes);
  if (!slice) return std::nullopt;
  *text = unicode ? FromUtf16(*slice) : FromCp932(*slice);
  return at + 2 + bytes;
}

// A path block of the extra data: its Unicode form where it has one.
QString EnvironmentPath(QByteArrayView block) {
  const QByteArrayView ansi = block.sliced(8, kEnvironmentAnsiBytes);
  const QByteArrayView wide = block.sliced(8 + kEnvironmentAnsiBytes);
  if (const auto text = UnicodeZ(wide, 0); text && !text->isEmpty()) return *text;
  return AnsiZ(ansi, 0).value_or(QString());
}

void ReadExtraData(const ByteReader& reader, qint64 at, ShellLink& link, QString* iconPath) {
  for (int blocks = 0; blocks < kMaxExtraBlocks; ++blocks) {
    const auto size = reader.U32(at);
    // A size below four is the terminal block; one too small for its
    // signature, or that does not fit, is damage: either ends the reading.
    if (!size || *size < 8 || !reader.Has(at, *size)) return;
    const std::uint32_t signature = *reader.U32(at + 4);
    if (*size == kEnvironmentBlockSize) {
      const QByteArrayView block = *reader.Slice(at, *size);
      if (signature == kEnvironmentBlock) link.environmentTarget = EnvironmentPath(block);
      if (signature == kIconEnvironmentBlock) *iconPath = EnvironmentPath(block);
    }
    at += *size;
  }
}

// The folders of the variables a shortcut's paths use, as a Wine prefix
// lays them out; "*" stands for the user's folder.
struct Variable {
  const char* name;
  const char* value;
};
constexpr Variable kVariables[] = {
    {"SystemRoot", "C:\\windows"},
    {"windir", "C:\\windows"},
    {"SystemDrive", "C:"},
    {"ProgramFiles", "C:\\Program Files"},
    {"ProgramW6432", "C:\\Program Files"},
    {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
    {"CommonProgramFiles", "C:\\Program Files\\Common Files"},
    {"CommonProgramFiles(x86)", "C:\\Program Files (x86)\\Common Files"},
    {"ProgramData", "C:\\ProgramData"},
    {"ALLUSERSPROFILE", "C:\\ProgramData"},
    {"PUBLIC", "C:\\users\\Public"},
    {"USERPROFILE", "*"},
    {"APPDATA", "*\\AppData\\Roaming"},
    {"LOCALAPPDATA", "*\\AppData\\Local"},
};

std::optional<QString> ValueOf(QStringView name, const QString& userName) {
  for (const Variable& variable : kVariables) {
    if (name.compare(QLatin1String(variable.name), Qt::CaseInsensitive) != 0) continue;
    QString value = QString::fromLatin1(variable.value);
    return value.replace(u'*', QStringLiteral("C:\\users\\") + userName);
  }
  return std::nullopt;
}

}  // namespace

QString ExpandShellLinkVariables(const QString& path, const QString& userName) {
  QString expanded;
  qsizetype at = 0;
  while (at < path.size()) {
    const qsizetype open = path.indexOf(u'%', at);
    const qsizetype close = open < 0 ? -1 : path.indexOf(u'%', open + 1);
    if (close < 0) break;
    const auto value = ValueOf(QStringView(path).sliced(open + 1, close - open - 1), userName);
    expanded += QStringView(path).sliced(at, open - at);
    if (value) {
      expanded += *value;
      at = close + 1;
    } else {
      // The closing "%" may open the next name.
      expanded += u'%';
      at = open + 1;
      expanded += QStringView(path).sliced(at, close - at);
      at = close;
    }
  }
  return expanded + path.sliced(at);
}

bool LooksLikeShellLink(QByteArrayView data) {
  const ByteReader reader(data);
  const auto size = reader.U32(0);
  return size && *size == kHeaderSize && reader.Has(0, kHeaderSize) &&
         data.sliced(4, 16) == QByteArrayView(kLinkClassId, 16);
}

std::optional<ShellLink> ReadShellLink(QByteArrayView data) {
  if (data.size() > kMaxShellLinkBytes || !LooksLikeShellLink(data)) return std::nullopt;
  const ByteReader reader(data);
  const std::uint32_t flags = *reader.U32(kFlagsAt);
  ShellLink link;
  link.iconIndex = *reader.I32(kIconIndexAt);

  qint64 at = kHeaderSize;
  if ((flags & kHasTargetIdList) != 0) {
    const auto end = SkipTargetIdList(reader, at);
    if (!end) return std::nullopt;
    at = *end;
  }
  if ((flags & kHasLinkInfo) != 0) {
    const auto infoSize = reader.U32(at);
    if (!infoSize || *infoSize < kLinkInfoHeaderSize || !reader.Has(at, *infoSize)) {
      return std::nullopt;
    }
    const auto target = LinkInfoTarget(*reader.Slice(at, *infoSize));
    if (!target) return std::nullopt;
    if ((flags & kForceNoLinkInfo) == 0) link.target = *target;
    at += *infoSize;
  }

  const bool unicode = (flags & kIsUnicode) != 0;
  const std::pair<LinkFlag, QString*> strings[] = {
      {kHasName, &link.name},
      {kHasRelativePath, &link.relativePath},
      {kHasWorkingDir, &link.workingDir},
      {kHasArguments, &link.arguments},
      {kHasIconLocation, &link.iconLocation},
  };
  for (const auto& [flag, text] : strings) {
    if ((flags & flag) == 0) continue;
    const auto end = ReadString(reader, at, unicode, text);
    if (!end) return std::nullopt;
    at = *end;
  }

  QString environmentIcon;
  ReadExtraData(reader, at, link, &environmentIcon);
  if ((flags & kHasEnvironmentTarget) == 0) link.environmentTarget.clear();
  if ((flags & kHasEnvironmentIcon) != 0 && !environmentIcon.isEmpty()) {
    link.iconLocation = environmentIcon;
  }
  return link;
}

}  // namespace qx
