// Windows paths of a profile brought from Windows, resolved on a made-up
// Wine prefix.
#include "platform/linux/windows_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "platform/gio/windows_path_cache.h"

namespace qx::test {
namespace {

struct PathCase {
  const char* value;
  const char* folder;    // a working folder the value is relative to, or nullptr
  const char* expected;  // below the test's root; nullptr when it does not resolve
  // A piece of the reason wanted when `expected` is null; it is not looked at otherwise. The empty
  // default is contained in every text.
  const char* reasonHas = "";
};

class WindowsPathTest : public testing::Test {
 protected:
  void SetUp() override {
    const QString r = root.path();
    // The twins Ab and aB differ in case alone, so the tree needs a file system that tells case
    // apart.
    for (const char* folder :
         {"prefix/dosdevices", "prefix/drive_c/windows", "prefix/drive_c/Program Files/Common",
          "disk_d/仕事", "standin/system", "prefix/drive_c/twins/Ab", "prefix/drive_c/twins/aB"}) {
      ASSERT_TRUE(QDir(r).mkpath(QString::fromUtf8(folder)));
    }
    for (const char* file :
         {"prefix/drive_c/windows/notepad.exe", "prefix/drive_c/Program Files/Common/x.txt",
          "disk_d/仕事/見積書.xls", "standin/system/Shell32.dll"}) {
      QFile touched(r + u'/' + QString::fromUtf8(file));
      ASSERT_TRUE(touched.open(QIODevice::WriteOnly));
    }
    // The first argument is the target. This one is relative and so is followed from dosdevices,
    // to prefix/drive_c; the link for d: is absolute.
    ASSERT_TRUE(QFile::link("../drive_c", r + "/prefix/dosdevices/c:"));
    ASSERT_TRUE(QFile::link(r + "/disk_d", r + "/prefix/dosdevices/d:"));
    // A drive whose folder is gone is no mapping.
    ASSERT_TRUE(QFile::link(r + "/unplugged", r + "/prefix/dosdevices/e:"));
    prefix.folder = r + "/prefix";
    prefix.windowsStandIn = r + "/standin";
    prefix.windowsFolders = {QStringLiteral("C:\\WINDOWS"), QStringLiteral("C:\\WIN95")};
  }

  // Runs a table against the current `prefix`. A row with a folder goes through
  // ResolveWindowsPathIn, the others through ResolveWindowsPath. A row that must fail needs an
  // empty path and a reason that mentions winecfg.
  void Check(const std::vector<PathCase>& cases) {
    for (const PathCase& c : cases) {
      const QString value = QString::fromUtf8(c.value);
      SCOPED_TRACE(c.value);
      const ResolvedPath resolved =
          c.folder ? ResolveWindowsPathIn(value, QString::fromUtf8(c.folder), prefix)
                   : ResolveWindowsPath(value, prefix);
      if (c.expected == nullptr) {
        EXPECT_TRUE(resolved.path.isEmpty()) << resolved.path.toStdString();
        EXPECT_TRUE(resolved.reason.contains(QString::fromUtf8(c.reasonHas)))
            << resolved.reason.toStdString();
        EXPECT_TRUE(resolved.reason.contains(QStringLiteral("winecfg")));
        // One message: the place, then how to map it.
        EXPECT_EQ(resolved.reason.count(u'\n'), 1);
        continue;
      }
      EXPECT_TRUE(resolved.Resolved()) << resolved.reason.toStdString();
      // Compared as UTF-8 std::string, which googletest prints as readable text when the two
      // differ.
      EXPECT_EQ(resolved.path.toStdString(),
                (root.path() + u'/' + QString::fromUtf8(c.expected)).toStdString());
    }
  }

  QTemporaryDir root;
  WinePrefix prefix;
};

// A yen sign counts as a backslash, outer blanks and doubled separators drop out, and so does the
// "\\?\" prefix. ".." works on the text: "gone\.." cancels out though no such folder exists, and
// at the top of a drive it stays there. "AB" fits both twins, and Ab, the first in byte order, is
// expected. Where the disk has no match, as for CALC.EXE, the found folders take the spelling of
// the disk and the rest stays as written.
TEST_F(WindowsPathTest, DrivesFollowThePrefixAndComponentsMatchWithoutCase) {
  Check({
      {"C:\\WINDOWS\\NOTEPAD.EXE", nullptr, "prefix/drive_c/windows/notepad.exe"},
      {"c:/windows/Notepad.exe", nullptr, "prefix/drive_c/windows/notepad.exe"},
      {"C:¥WINDOWS¥NOTEPAD.EXE", nullptr, "prefix/drive_c/windows/notepad.exe"},
      {"  C:\\windows\\\\notepad.exe ", nullptr, "prefix/drive_c/windows/notepad.exe"},
      {"\\\\?\\C:\\Windows\\notepad.EXE", nullptr, "prefix/drive_c/windows/notepad.exe"},
      {"C:\\WINDOWS\\.\\..\\WINDOWS\\NOTEPAD.EXE", nullptr, "prefix/drive_c/windows/notepad.exe"},
      {"C:\\..\\..\\windows\\notepad.exe", nullptr, "prefix/drive_c/windows/notepad.exe"},
      {"C:\\PROGRAM FILES\\gone\\..\\COMMON\\X.TXT", nullptr,
       "prefix/drive_c/Program Files/Common/x.txt"},
      {"C:\\Twins\\AB", nullptr, "prefix/drive_c/twins/Ab"},
      {"D:\\仕事\\見積書.XLS", nullptr, "disk_d/仕事/見積書.xls"},
      {"d:", nullptr, "disk_d"},
      {"C:", nullptr, "prefix/drive_c"},
      // What exists in no spelling is kept as written.
      {"C:\\Program Files\\New Folder\\New.txt", nullptr,
       "prefix/drive_c/Program Files/New Folder/New.txt"},
      {"C:\\WINDOWS\\CALC.EXE", nullptr, "prefix/drive_c/windows/CALC.EXE"},
  });
}

TEST_F(WindowsPathTest, TheWindowsFolderFallsBackToTheStandInWhereThePrefixLacksIt) {
  Check({
      {"C:\\WINDOWS\\SYSTEM\\SHELL32.DLL", nullptr, "standin/system/Shell32.dll"},
      {"c:\\win95\\system\\shell32.dll", nullptr, "standin/system/Shell32.dll"},
  });
  prefix.folder = root.path() + "/no-prefix";
  Check({
      {"C:\\WINDOWS", nullptr, "standin"},
      {"C:¥Windows¥System¥Shell32.Dll", nullptr, "standin/system/Shell32.dll"},
      {"C:\\WINDOWS\\NOTEPAD.EXE", nullptr, "standin/NOTEPAD.EXE"},
      {"C:\\WIN95\\SYSTEM\\..\\SYSTEM\\SHELL32.DLL", nullptr, "standin/system/Shell32.dll"},
      {"C:\\Program Files\\Accessories\\MSPAINT.EXE", nullptr, nullptr, "ドライブ C:"},
      {"C:\\WINDOWS2\\NOTEPAD.EXE", nullptr, nullptr, "ドライブ C:"},
  });
}

// Drive e: has a link to a missing folder and f: has no link; both count as unmapped. The reason
// names the drive in upper case however it was typed. For a network path it names server and share
// with backslashes, even when yen signs were written.
TEST_F(WindowsPathTest, MissingDrivesAndNetworkPathsNameWhatToMap) {
  const QString links = root.path() + "/prefix/dosdevices/";
  Check({
      {"E:\\data\\a.txt", nullptr, nullptr, "ドライブ E:"},
      {"f:\\a.txt", nullptr, nullptr, "ドライブ F:"},
      {"e:", nullptr, nullptr, "ドライブ E:"},
      {"\\\\server\\share\\a.txt", nullptr, nullptr, "\\\\server\\share"},
      {"¥¥server¥share¥a.txt", nullptr, nullptr, "\\\\server\\share"},
  });
  // The reason also has to give the link to make, with the drive in lower case, and the path that
  // was asked for.
  const ResolvedPath f = ResolveWindowsPath(QStringLiteral("f:\\a.txt"), prefix);
  EXPECT_TRUE(f.reason.contains(links + "f:")) << f.reason.toStdString();
  EXPECT_TRUE(f.reason.contains(QStringLiteral("f:\\a.txt")));
}

// A value with its own drive ignores the folder. One that starts with a backslash takes just the
// folder's drive, so "\WINDOWS\NOTEPAD.EXE" from C:\Program Files leads to C:\WINDOWS. If the
// folder's drive is unmapped, the value fails with that drive as the reason.
TEST_F(WindowsPathTest, FilesRelativeToAWindowsFolderTakeItsDrive) {
  Check({
      {"SYSTEM\\SHELL32.DLL", "C:\\WINDOWS", "standin/system/Shell32.dll"},
      {"Notepad.exe", "c:\\windows", "prefix/drive_c/windows/notepad.exe"},
      {"..\\WINDOWS\\NOTEPAD.EXE", "C:\\Program Files", "prefix/drive_c/windows/notepad.exe"},
      {"\\WINDOWS\\NOTEPAD.EXE", "C:\\Program Files", "prefix/drive_c/windows/notepad.exe"},
      {"D:\\仕事\\見積書.xls", "C:\\WINDOWS", "disk_d/仕事/見積書.xls"},
      {"a.txt", "E:\\work", nullptr, "ドライブ E:"},
  });
}

// These come back unchanged and count as resolved, with `windows` false. "a:b" has no separator
// after its colon, "1:\x" has a digit for a drive, and "//usr/bin" is a Unix path and no network
// share, although it starts with two separators.
TEST_F(WindowsPathTest, OtherValuesStayAsTheyAre) {
  for (const char* value :
       {"/usr/bin/env", "notepad.exe", "xterm -e nano", "a:b", "", "C", "//usr/bin", "1:\\x"}) {
    SCOPED_TRACE(value);
    const ResolvedPath resolved = ResolveWindowsPath(QString::fromUtf8(value), prefix);
    EXPECT_FALSE(resolved.windows);
    EXPECT_EQ(resolved.path, QString::fromUtf8(value));
    EXPECT_TRUE(resolved.Resolved());
  }
  // A Unix folder does not get joined on: the relative value is returned alone.
  EXPECT_EQ(ResolveWindowsPathIn(QStringLiteral("a.txt"), QStringLiteral("/tmp"), prefix).path,
            QStringLiteral("a.txt"));
}

TEST(UserWinePrefixTest, WinePrefixElseDotWineInHome) {
  const QByteArray savedPrefix = qgetenv("WINEPREFIX");
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", "/home/someone");
  qunsetenv("WINEPREFIX");
  WinePrefix prefix = UserWinePrefix(QStringLiteral("/data/windows"), QStringLiteral("D:\\WIN"));
  EXPECT_EQ(prefix.folder, QStringLiteral("/home/someone/.wine"));
  // C:\WINDOWS comes first and the folder passed in is added after it. Below, "/not/windows" is no
  // Windows path and is left out of the list.
  EXPECT_EQ(prefix.windowsFolders, QStringList({"C:\\WINDOWS", "D:\\WIN"}));
  // The slash at the end must not survive into `folder`.
  qputenv("WINEPREFIX", "/opt/prefix/");
  prefix = UserWinePrefix(QStringLiteral("/data/windows"), QStringLiteral("/not/windows"));
  EXPECT_EQ(prefix.folder, QStringLiteral("/opt/prefix"));
  EXPECT_EQ(prefix.windowsFolders, QStringList({"C:\\WINDOWS"}));
  // qgetenv gives a null array for an unset variable and an empty one for a variable set to
  // nothing, so isNull decides between removing and restoring.
  savedPrefix.isNull() ? qunsetenv("WINEPREFIX") : qputenv("WINEPREFIX", savedPrefix);
  qputenv("HOME", savedHome);
}

// The kept answers of the icons follow the disk: a drive mapped, a prefix
// made or a file put in place counts once the kernel's queue is read again.
TEST_F(WindowsPathTest, KeptAnswersFollowTheDisk) {
  // Waits a little longer than the cache's own interval, so that the next Resolve looks at the
  // disk again instead of giving the kept answer.
  const auto later = [] {
    std::this_thread::sleep_for(WindowsPathCache::kRecheck + std::chrono::milliseconds(50));
  };
  const QString r = root.path();
  // A copy whose folder does not exist yet. The cache gets the prefix through a function that
  // refers to this variable, so it is declared before the cache and outlives it.
  WinePrefix laterPrefix = prefix;
  laterPrefix.folder = r + "/later-prefix";
  WindowsPathCache cache([&laterPrefix] { return laterPrefix; });
  const QString notepad = QStringLiteral("C:\\WINDOWS\\NOTEPAD.EXE");
  EXPECT_EQ(cache.Resolve(notepad).path, r + "/standin/NOTEPAD.EXE");
  EXPECT_FALSE(cache.Resolve(QStringLiteral("D:\\仕事")).Resolved());
  ASSERT_TRUE(QDir(r).mkpath("later-prefix/dosdevices"));
  ASSERT_TRUE(QFile::link(r + "/prefix/drive_c", r + "/later-prefix/dosdevices/c:"));
  later();
  // The expected path runs through the target of the link, prefix/drive_c, and not through
  // later-prefix/dosdevices/c:.
  EXPECT_EQ(cache.Resolve(notepad).path, r + "/prefix/drive_c/windows/notepad.exe");
  ASSERT_TRUE(QFile::link(r + "/disk_d", r + "/later-prefix/dosdevices/d:"));
  later();
  EXPECT_EQ(cache.Resolve(QStringLiteral("D:\\仕事")).path, r + "/disk_d/仕事");
  // A spelling found without case gives way to the exact one put beside it.
  EXPECT_EQ(cache.Resolve(QStringLiteral("d:\\仕事\\見積書.XLS")).path,
            r + "/disk_d/仕事/見積書.xls");
  // The kept answer still names a file that exists, so a check of that file alone would not show
  // it to be outdated; the new name in its folder has to be noticed.
  QFile exact(r + "/disk_d/仕事/見積書.XLS");
  ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
  later();
  EXPECT_EQ(cache.Resolve(QStringLiteral("d:\\仕事\\見積書.XLS")).path,
            r + "/disk_d/仕事/見積書.XLS");
}

}  // namespace
}  // namespace qx::test
