#pragma once

// Windows shortcuts (.lnk) built byte by byte for tests and fuzz seeds, laid
// out as Windows writes them: header, item id list, link information,
// string data, extra data blocks.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <cstdint>
#include <optional>

#include "platform/icons_fixtures.h"

namespace qx::testing {

struct ShellLinkPlan {
  bool unicode = true;
  bool idList = true;
  // Link information: a local path (empty: none), or a network share with a
  // suffix and the drive letter it was mapped to.
  QString localPath;
  bool unicodeLinkInfo = false;  // the optional Unicode offsets as well
  QString share;
  QString shareDrive;
  QString suffix;  // the common path suffix of either
  std::optional<QString> name, relativePath, workingDir, arguments, iconLocation;
  int iconIndex = 0;
  // Extra data: the target and the icon with environment variables.
  QString environmentTarget;
  QString environmentIcon;
};

inline QByteArray LinkCp932(const QString& text) {
  QStringEncoder encoder("Windows-31J");
  return encoder.encode(text);
}

inline QByteArray LinkUtf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

inline QByteArray LinkIdList() {
  QByteArray items;
  // The root item of "My Computer", a drive, and a file; the reader only
  // walks over them.
  QByteArray root("\x1F\x50\xE0\x4F\xD0\x20\xEA\x3A\x69\x10\xA2\xD8\x08\x00\x2B\x30\x30\x9D", 18);
  PutU16(items, static_cast<int>(root.size() + 2));
  items += root;
  const QByteArray drive = QByteArray("\x2F") + "C:\\" + QByteArray(19, '\0');
  PutU16(items, static_cast<int>(drive.size() + 2));
  items += drive;
  PutU16(items, 0);
  QByteArray out;
  PutU16(out, static_cast<int>(items.size()));
  return out + items;
}

inline QByteArray LinkInfoOf(const ShellLinkPlan& plan) {
  const bool local = !plan.localPath.isEmpty();
  const std::uint32_t headerSize = plan.unicodeLinkInfo ? 0x24 : 0x1C;
  QByteArray body;  // what follows the header, offsets counted from the start
  const auto here = [&] { return static_cast<std::uint32_t>(headerSize + body.size()); };
  std::uint32_t volumeAt = 0, baseAt = 0, networkAt = 0, suffixAt = 0, baseWAt = 0, suffixWAt = 0;
  if (local) {
    volumeAt = here();
    QByteArray volume;
    PutU32(volume, 0x11);  // size
    PutU32(volume, 3);     // fixed drive
    PutU32(volume, 0x1234ABCD);
    PutU32(volume, 0x10);  // label offset
    volume += '\0';
    body += volume;
    baseAt = here();
    body += LinkCp932(plan.localPath) + '\0';
  } else {
    networkAt = here();
    QByteArray link;
    const QByteArray net = LinkCp932(plan.share) + '\0';
    const QByteArray device = LinkCp932(plan.shareDrive) + '\0';
    PutU32(link, static_cast<std::uint32_t>(0x14 + net.size() + device.size()));
    PutU32(link, plan.shareDrive.isEmpty() ? 0 : 1);
    PutU32(link, 0x14);
    PutU32(link, static_cast<std::uint32_t>(0x14 + net.size()));
    PutU32(link, 0);
    body += link + net + device;
  }
  suffixAt = here();
  body += LinkCp932(plan.suffix) + '\0';
  if (plan.unicodeLinkInfo) {
    if (local) {
      baseWAt = here();
      body += LinkUtf16(plan.localPath) + QByteArray(2, '\0');
    }
    suffixWAt = here();
    body += LinkUtf16(plan.suffix) + QByteArray(2, '\0');
  }
  QByteArray out;
  PutU32(out, static_cast<std::uint32_t>(headerSize + body.size()));
  PutU32(out, headerSize);
  PutU32(out, local ? 1 : 2);
  PutU32(out, volumeAt);
  PutU32(out, baseAt);
  PutU32(out, networkAt);
  PutU32(out, suffixAt);
  if (plan.unicodeLinkInfo) {
    PutU32(out, baseWAt);
    PutU32(out, suffixWAt);
  }
  return out + body;
}

inline QByteArray LinkEnvironmentBlock(std::uint32_t signature, const QString& path) {
  QByteArray block;
  PutU32(block, 0x314);
  PutU32(block, signature);
  block += LinkCp932(path).leftJustified(260, '\0', true);
  block += LinkUtf16(path).leftJustified(520, '\0', true);
  return block;
}

inline QByteArray MakeShellLink(const ShellLinkPlan& plan) {
  const bool linkInfo = !plan.localPath.isEmpty() || !plan.share.isEmpty();
  std::uint32_t flags = 0;
  if (plan.idList) flags |= 0x1;
  if (linkInfo) flags |= 0x2;
  if (plan.name) flags |= 0x4;
  if (plan.relativePath) flags |= 0x8;
  if (plan.workingDir) flags |= 0x10;
  if (plan.arguments) flags |= 0x20;
  if (plan.iconLocation) flags |= 0x40;
  if (plan.unicode) flags |= 0x80;
  if (!plan.environmentTarget.isEmpty()) flags |= 0x200;
  if (!plan.environmentIcon.isEmpty()) flags |= 0x4000;

  QByteArray out;
  PutU32(out, 0x4C);
  out += QByteArray("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
  PutU32(out, flags);
  PutU32(out, 0x20);            // an archive file
  out += QByteArray(24, '\0');  // three times
  PutU32(out, 4096);            // the target's size
  PutU32(out, static_cast<std::uint32_t>(plan.iconIndex));
  PutU32(out, 1);               // a normal window
  out += QByteArray(12, '\0');  // hot key and reserved
  if (plan.idList) out += LinkIdList();
  if (linkInfo) out += LinkInfoOf(plan);
  for (const auto* text :
       {&plan.name, &plan.relativePath, &plan.workingDir, &plan.arguments, &plan.iconLocation}) {
    if (!*text) continue;
    const QByteArray bytes = plan.unicode ? LinkUtf16(**text) : LinkCp932(**text);
    PutU16(out, static_cast<int>(plan.unicode ? (*text)->size() : bytes.size()));
    out += bytes;
  }
  if (!plan.environmentTarget.isEmpty()) {
    out += LinkEnvironmentBlock(0xA0000001, plan.environmentTarget);
  }
  if (!plan.environmentIcon.isEmpty()) {
    out += LinkEnvironmentBlock(0xA0000007, plan.environmentIcon);
  }
  // A block the reader does not know, then the terminal block.
  PutU32(out, 0x10);
  PutU32(out, 0xA0000009);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  return out;
}

}  // namespace qx::testing
