// Windows paths of a profile, resolved on a small made-up prefix: no value
// crashes or hangs, every one gives a path or a reason, and ".." never
// leads above the drive or the stand-in folder it started in.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "platform/linux/windows_paths.h"

namespace {

struct World {
  QTemporaryDir root;
  qx::WinePrefix prefix;
  QString driveC;

  World() {
    const QString r = root.path();
    QDir(r).mkpath("prefix/dosdevices");
    QDir(r).mkpath("prefix/drive_c/windows/System");
    QDir(r).mkpath("standin/system");
    QFile::link("../drive_c", r + "/prefix/dosdevices/c:");
    prefix = {r + "/prefix", r + "/standin", {QStringLiteral("C:\\WINDOWS")}};
    driveC = QDir(r + "/prefix/drive_c").canonicalPath();
  }
};

void Check(const qx::ResolvedPath& resolved, const World& world) {
  // A Windows path leads to a path or to a reason, never to both or neither.
  if (resolved.windows && resolved.path.isEmpty() == resolved.reason.isEmpty()) std::abort();
  if (!resolved.windows || !resolved.Resolved()) return;
  const bool inside = resolved.path == world.driveC ||
                      resolved.path.startsWith(world.driveC + u'/') ||
                      resolved.path == world.prefix.windowsStandIn ||
                      resolved.path.startsWith(world.prefix.windowsStandIn + u'/');
  if (!inside) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const World world;
  // Values are bounded by the profile's 4095 bytes a value.
  if (size > 4095) return 0;
  const QString value =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  Check(qx::ResolveWindowsPath(value, world.prefix), world);
  QStringList lookedInto;
  Check(qx::ResolveWindowsPathIn(value, QStringLiteral("C:\\WINDOWS"), world.prefix, &lookedInto),
        world);
  qx::WindowsFileName(value);
  return 0;
}
