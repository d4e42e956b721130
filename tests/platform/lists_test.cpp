/*
 * Checks, on literal input instead of the machine's own state, which mount points are listed as
 * drives and which file names a pattern accepts.
 */
#include <gtest/gtest.h>

#include "platform/qt/qt_lists.h"

namespace qx {
namespace {

// "/" moves to the front from the sixth line, and /home, mounted twice, is listed once. The tmpfs
// at /tmp counts while those below /run do not. In mount tables "\040" is the octal escape of a
// space.
TEST(DriveRoots, RootFirstThenRealFileSystemsInMountOrder) {
  const QByteArray mounts =
      "sysfs /sys sysfs rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "tmpfs /run/user/1000 tmpfs rw 0 0\n"
      "/dev/sda1 / ext4 rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "devpts /dev/pts devpts rw 0 0\n"
      "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "gvfsd-fuse /home/u/.gvfs fuse.gvfsd-fuse rw 0 0\n";
  EXPECT_EQ(DriveRootsOf(mounts), (QStringList{"/", "/home", "/media/usb stick", "/tmp"}));
  EXPECT_TRUE(DriveRootsOf("").isEmpty());
}

// "*.*" takes names without a dot too. "*.EXE" also takes programs of any name and .desktop files,
// and ";" separates alternatives.
TEST(FilePattern, CaseBlindWildcardsAndProgramsForExe) {
  const struct {
    const char* pattern;
    const char* name;
    bool isProgram;
    bool matches;
  } cases[] = {
      {"*.*", "README", false, true},
      {"*.*", ".bashrc", false, true},
      {"*.EXE", "Setup.exe", false, true},
      {"*.EXE", "gimp", true, true},
      {"*.EXE", "gimp.desktop", false, true},
      {"*.EXE", "notes.txt", false, false},
      {"*.txt", "NOTES.TXT", false, true},
      {"*.txt", "notes.txt.bak", false, false},
      // A pattern the list cannot use lists nothing.
      {"a?c", "ABC", false, true},
      {"*.txt;*.doc", "x.DOC", false, true},
      {"[", "[", false, false},
      {"", "x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileMatchesPattern(c.pattern, c.name, c.isProgram), c.matches)
        << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace qx
