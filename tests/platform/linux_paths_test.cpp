/*
 * Checks which folder a program uses for its profile, where it finds its data, and that a folder
 * can be claimed by one holder at a time. The profile rule is a table: a row pairs a folder layout
 * and a state of XDG_CONFIG_HOME with the folder that must come out, and a single test body builds
 * the layout in a fresh temporary folder and compares. The environment belongs to the whole
 * process, so tests that change it first create a SavedEnvironment, whose destructor puts the old
 * values back even when an ASSERT returns early.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/linux/instance_guard.h"
#include "platform/linux/program_paths.h"

namespace qx::test {
namespace {

// The environment variables a test changes, put back when it ends.
class SavedEnvironment {
 public:
  // The flag is kept beside the value because a variable set to an empty text must come back as
  // set, while an unset one must be removed again.
  explicit SavedEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names)
      saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
  }
  ~SavedEnvironment() {
    for (const Saved& s : saved_) s.set ? qputenv(s.name, s.value) : qunsetenv(s.name);
  }

 private:
  struct Saved {
    // The pointer is kept, not the text, so a name must outlive the object; string literals do.
    const char* name;
    bool set;
    QByteArray value;
  };
  std::vector<Saved> saved_;
};

// The layouts differ in what lies in bin and in share/qxbar next to it; in the last one bin itself
// does not exist.
enum class Layout { kInstalled, kInstalledWithoutData, kPortable, kBareFolder, kMissingFolder };
enum class Config { kUnset, kRelative, kAbsolute };
// The program's own folder, qxbar below XDG_CONFIG_HOME, or qxbar below .config in HOME.
enum class Expected { kBeside, kConfig, kHomeConfig };

struct ProfileCase {
  const char* name;
  Layout layout;
  Config config;
  Expected expected;
};

class ProfileFolderRule : public testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileFolderRule, InstalledProgramsUseTheConfigFolderPortableOnesTheirOwn) {
  const ProfileCase& c = GetParam();
  SavedEnvironment saved{"HOME", "XDG_CONFIG_HOME"};
  QTemporaryDir root;
  QDir(root.path()).mkpath("bin");
  QDir(root.path()).mkpath("home");
  // HOME moves into the temporary folder too, so the fallback to .config cannot touch the profile
  // of whoever runs the tests.
  qputenv("HOME", QFile::encodeName(root.path() + "/home"));
  QString bin = root.path() + "/bin";
  switch (c.layout) {
    case Layout::kInstalled:
      QDir(root.path()).mkpath("share/qxbar/windows");
      break;
    // An empty share/qxbar is enough to count as installed: bin can be written here, yet the row
    // expects the config folder.
    case Layout::kInstalledWithoutData:
      QDir(root.path()).mkpath("share/qxbar");
      break;
    case Layout::kPortable:  // data beside the program wins over a share folder
      QDir(root.path()).mkpath("bin/windows");
      QDir(root.path()).mkpath("share/qxbar/windows");
      break;
    case Layout::kBareFolder:
      break;
    case Layout::kMissingFolder:  // a folder this user cannot write
      // The test does not make this path, so there is no folder to write to even for root, whom
      // permission bits would not stop.
      bin = root.path() + "/no/such/bin";
      break;
  }
  const QString config = root.path() + "/config";
  if (c.config == Config::kUnset) qunsetenv("XDG_CONFIG_HOME");
  // The XDG rules hold a relative value invalid, so these rows expect the same folder as an unset
  // variable.
  if (c.config == Config::kRelative) qputenv("XDG_CONFIG_HOME", "config");
  if (c.config == Config::kAbsolute) qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));

  const QString expected = c.expected == Expected::kBeside   ? bin
                           : c.expected == Expected::kConfig ? config + "/qxbar"
                                                             : root.path() + "/home/.config/qxbar";
  EXPECT_EQ(ProfileFolderFor(bin), expected);
  EXPECT_TRUE(QFileInfo(expected).isDir()) << "the folder is made when missing";
  if (c.expected != Expected::kBeside) {
    // A bin that does not exist lists as empty as well, so the check also holds for
    // kMissingFolder.
    EXPECT_TRUE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << "nothing is made in the program's folder";
  }
}

// The lambda makes the row's name the end of the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    , ProfileFolderRule,
    testing::Values(
        // Run as root the bin folder is writable too: the installed layout decides.
        ProfileCase{"Installed", Layout::kInstalled, Config::kAbsolute, Expected::kConfig},
        ProfileCase{"InstalledConfigUnset", Layout::kInstalled, Config::kUnset,
                    Expected::kHomeConfig},
        ProfileCase{"InstalledConfigRelative", Layout::kInstalled, Config::kRelative,
                    Expected::kHomeConfig},
        ProfileCase{"InstalledWithoutData", Layout::kInstalledWithoutData, Config::kAbsolute,
                    Expected::kConfig},
        ProfileCase{"Portable", Layout::kPortable, Config::kAbsolute, Expected::kBeside},
        ProfileCase{"BareFolder", Layout::kBareFolder, Config::kAbsolute, Expected::kBeside},
        ProfileCase{"Unwritable", Layout::kMissingFolder, Config::kAbsolute, Expected::kConfig},
        ProfileCase{"UnwritableConfigRelative", Layout::kMissingFolder, Config::kRelative,
                    Expected::kHomeConfig}),
    [](const testing::TestParamInfo<ProfileCase>& info) { return info.param.name; });

// A plain file in the place of the config folder makes creation fail for root as well. The chosen
// path is still returned, and the failure shows on standard error.
TEST(ProgramFolder, AConfigFolderThatCannotBeMadeIsNamedOnStandardError) {
  SavedEnvironment saved{"XDG_CONFIG_HOME"};
  QTemporaryDir root;
  QDir(root.path()).mkpath("share/qxbar");
  QDir(root.path()).mkpath("bin");
  QFile file(root.path() + "/config");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // a file where the folder should be
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(file.fileName()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProfileFolderFor(root.path() + "/bin"), root.path() + "/config/qxbar");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      said.find("cannot make the profile folder " + root.path().toStdString() + "/config/qxbar"),
      std::string::npos)
      << said;
}

// The same question is asked before and after bin/windows appears and must get a new answer, so a
// result may not be kept from the first call.
TEST(ProgramFolder, DataIsFoundBesideTheProgramThenInstalled) {
  QTemporaryDir root;
  QDir(root.path()).mkpath("bin");
  QDir(root.path()).mkpath("share/qxbar/windows");
  const QString bin = root.path() + "/bin";
  EXPECT_EQ(DataFolderFor(bin, "windows"), root.path() + "/share/qxbar/windows");
  QDir(root.path()).mkpath("bin/windows");
  EXPECT_EQ(DataFolderFor(bin, "windows"), bin + "/windows");
  // Nothing anywhere: the place beside the program, never a folder of the sources.
  EXPECT_EQ(DataFolderFor(bin, "QxBar.html"), bin + "/QxBar.html");
}

TEST(SingleInstance, OneBarPerProfileFolder) {
  QTemporaryDir first;
  QTemporaryDir second;
  // The returned object is the claim: the folder stays taken while it lives, even against a second
  // call from the same process.
  auto held = ClaimFolderLock(first.path());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(ClaimFolderLock(first.path()), nullptr);
  EXPECT_EQ(ClaimFolderLock(first.path() + "/."), nullptr);  // the same folder spelt otherwise
  EXPECT_NE(ClaimFolderLock(second.path()), nullptr);
  // Letting go of the object frees the folder, so the next claim succeeds without a restart.
  held.reset();
  EXPECT_NE(ClaimFolderLock(first.path()), nullptr);
}

}  // namespace
}  // namespace qx::test
