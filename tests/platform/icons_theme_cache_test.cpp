// Theme icons found through icon-theme.cache files: the same file for every
// name as by looking for the files themselves, on a generated theme and on
// the installed Adwaita and hicolor; stale and damaged caches are passed by.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/gio/icon_theme.h"
#include "platform/icons/icon_theme_cache.h"
#include "platform/icons_world.h"

namespace qx {
namespace {

using namespace qx::testing;

// Points the XDG data folders at one folder for the life of the object.
class DataFolders {
 public:
  explicit DataFolders(const QString& dataDir)
      : home_(qgetenv("XDG_DATA_HOME")), dirs_(qgetenv("XDG_DATA_DIRS")) {
    setenv("XDG_DATA_HOME", QFile::encodeName(empty_.path()).constData(), 1);
    setenv("XDG_DATA_DIRS", QFile::encodeName(dataDir).constData(), 1);
  }
  ~DataFolders() {
    Restore("XDG_DATA_HOME", home_);
    Restore("XDG_DATA_DIRS", dirs_);
  }

 private:
  static void Restore(const char* name, const QByteArray& value) {
    value.isNull() ? unsetenv(name) : setenv(name, value.constData(), 1);
  }
  QTemporaryDir empty_;
  QByteArray home_;
  QByteArray dirs_;
};

struct Query {
  QString name;
  int side = 16;
};

// What the lookup finds for each query with the data folder given, as paths
// below that folder ("-" for nothing).
QStringList Answers(const QString& theme, const QString& dataDir,
                    const std::vector<Query>& queries) {
  const DataFolders folders(dataDir);
  IconThemeLookup lookup(theme);
  QStringList answers;
  for (const Query& query : queries) {
    const auto found = lookup.FindIcon(query.name, query.side);
    answers << (found ? QString(*found).replace(dataDir, "<data>") : QStringLiteral("-"));
  }
  return answers;
}

bool MakeCache(const QString& themeFolder) {
  return QProcess::execute("gtk-update-icon-cache",
                           {"--force", "--quiet", "--ignore-theme-index", themeFolder}) == 0 &&
         QFile::exists(themeFolder + "/icon-theme.cache");
}

// Sets a file's or folder's modification time that many seconds from now.
void Touch(const QString& path, int seconds) {
  timeval now{};
  gettimeofday(&now, nullptr);
  timeval times[2] = {now, now};
  times[0].tv_sec += seconds;
  times[1].tv_sec += seconds;
  ASSERT_EQ(utimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

class ThemeCache : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("gtk-update-icon-cache").isEmpty()) {
      GTEST_SKIP() << "gtk-update-icon-cache is not installed";
    }
  }

  // A theme over several sizes, a scale of 2 and a scalable folder, whose
  // names are spread over them in several file types, inheriting a hicolor
  // that has names of its own.
  static void MakeThemes(const QString& dataDir) {
    const QString theme = dataDir + "/icons/qxcache";
    WriteTestFile(theme + "/index.theme",
                  "[Icon Theme]\nName=Cache\nInherits=hicolor\n"
                  "Directories=48x48/apps,16x16/apps,22x22/apps,16x16@2/apps,scalable/apps\n"
                  "[16x16/apps]\nSize=16\nType=Fixed\n[22x22/apps]\nSize=22\n"
                  "[48x48/apps]\nSize=48\nType=Fixed\n"
                  "[16x16@2/apps]\nSize=16\nScale=2\nType=Fixed\n"
                  "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=512\n");
    const char* folders[] = {"16x16/apps", "22x22/apps", "48x48/apps", "16x16@2/apps",
                             "scalable/apps"};
    const char* extensions[] = {".png", ".svg", ".xpm"};
    for (int i = 0; i < 60; ++i) {
      for (int f = 0; f < 5; ++f) {
        if ((i >> f & 1) == 0) continue;
        WriteTestFile(QString("%1/%2/qx-%3%4").arg(theme, folders[f]).arg(i).arg(extensions[i % 3]),
                      "icon");
        if (i % 7 == 0) WriteTestFile(QString("%1/%2/qx-%3.png").arg(theme, folders[f]).arg(i), "");
      }
    }
    const QString hicolor = dataDir + "/icons/hicolor";
    WriteTestFile(hicolor + "/index.theme",
                  "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,32x32/apps\n"
                  "[16x16/apps]\nSize=16\n[32x32/apps]\nSize=32\n");
    WriteTestFile(hicolor + "/16x16/apps/qx-hicolor.png", "icon");
    WriteTestFile(hicolor + "/32x32/apps/qx-1.svg", "icon");
    WriteTestFile(dataDir + "/pixmaps/qx-pixmap.xpm", "icon");
  }

  static std::vector<Query> Queries() {
    std::vector<Query> queries;
    for (int side : {16, 32, 48}) {
      for (int i = 0; i < 62; ++i) queries.push_back({QString("qx-%1").arg(i), side});
      for (const char* name : {"qx-hicolor", "qx-pixmap", "qx-3.png", "qx-pixmap.xpm", "qx-gone"}) {
        queries.push_back({name, side});
      }
    }
    return queries;
  }

  QTemporaryDir cached_;
  QTemporaryDir probed_;
};

TEST_F(ThemeCache, CachedThemesGiveTheSameFilesAsTheFilesThemselves) {
  MakeThemes(cached_.path());
  MakeThemes(probed_.path());
  ASSERT_TRUE(MakeCache(cached_.path() + "/icons/qxcache"));
  ASSERT_TRUE(MakeCache(cached_.path() + "/icons/hicolor"));
  const auto queries = Queries();
  const QStringList expected = Answers("qxcache", probed_.path(), queries);
  EXPECT_EQ(Answers("qxcache", cached_.path(), queries), expected);
  for (const char* from :
       {"/qxcache/16x16/", "/qxcache/16x16@2/", "/qxcache/scalable/", "/hicolor/", "/pixmaps/"}) {
    EXPECT_EQ(expected.filter(from).isEmpty(), false) << "nothing found in " << from;
  }
}

TEST_F(ThemeCache, AFreshCacheAnswersAStaleOrDamagedOneIsPassedBy) {
  MakeThemes(cached_.path());
  const QString theme = cached_.path() + "/icons/qxcache";
  ASSERT_TRUE(MakeCache(theme));
  // Removed without updating the cache and with the theme's folder as it
  // was: the fresh cache still answers for it.
  const QString removed = theme + "/16x16/apps/qx-1.svg";
  ASSERT_TRUE(QFile::remove(removed));
  Touch(theme, -5);
  Touch(theme + "/icon-theme.cache", 0);
  EXPECT_EQ(Answers("qxcache", cached_.path(), {{"qx-1", 16}}),
            QStringList{"<data>/icons/qxcache/16x16/apps/qx-1.svg"});
  // A theme folder newer than its cache: the files themselves answer.
  Touch(theme, 5);
  EXPECT_EQ(Answers("qxcache", cached_.path(), {{"qx-1", 16}}),
            QStringList{"<data>/icons/hicolor/32x32/apps/qx-1.svg"});
  // A damaged cache is not read.
  WriteTestFile(theme + "/icon-theme.cache", QByteArray("\0\1\0\0garbage", 11));
  Touch(theme + "/icon-theme.cache", 10);
  EXPECT_EQ(Answers("qxcache", cached_.path(), {{"qx-1", 16}}),
            QStringList{"<data>/icons/hicolor/32x32/apps/qx-1.svg"});
}

// A fresh cache lists the folders that held icons when it was made; a
// folder it does not list is taken to hold none and is not looked into,
// as GTK does, until the theme's folder is newer than its cache.
TEST_F(ThemeCache, AFolderAFreshCacheDoesNotListIsNotLookedInto) {
  const QString theme = cached_.path() + "/icons/qxsparse";
  WriteTestFile(theme + "/index.theme",
                "[Icon Theme]\nName=Sparse\nDirectories=16x16/apps,24x24/apps\n"
                "[16x16/apps]\nSize=16\nType=Fixed\n[24x24/apps]\nSize=24\nType=Fixed\n");
  WriteTestFile(theme + "/16x16/apps/qx-listed.png", "icon");
  ASSERT_TRUE(QDir().mkpath(theme + "/24x24/apps"));
  ASSERT_TRUE(MakeCache(theme));
  WriteTestFile(theme + "/24x24/apps/qx-unlisted.png", "icon");
  Touch(theme, -5);
  Touch(theme + "/icon-theme.cache", 0);
  const std::vector<Query> queries = {{"qx-listed", 16}, {"qx-unlisted", 24}};
  EXPECT_EQ(Answers("qxsparse", cached_.path(), queries),
            (QStringList{"<data>/icons/qxsparse/16x16/apps/qx-listed.png", "-"}));
  Touch(theme, 5);
  EXPECT_EQ(Answers("qxsparse", cached_.path(), queries),
            (QStringList{"<data>/icons/qxsparse/16x16/apps/qx-listed.png",
                         "<data>/icons/qxsparse/24x24/apps/qx-unlisted.png"}));
}

// Answers are kept until a folder or cache they came from changes, which
// is looked at every couple of seconds.
TEST_F(ThemeCache, KeptAnswersFollowAFolderOrCacheThatChanged) {
  MakeThemes(cached_.path());
  MakeThemes(probed_.path());
  ASSERT_TRUE(MakeCache(cached_.path() + "/icons/qxcache"));
  const QString name = QStringLiteral("qx-later");
  const QString file = QStringLiteral("/icons/qxcache/16x16/apps/qx-later.png");
  const DataFolders probedFolders(probed_.path());
  IconThemeLookup probed(QStringLiteral("qxcache"));
  IconThemeLookup cached(QStringLiteral("qxcache"));
  {
    const DataFolders cachedFolders(cached_.path());
    EXPECT_EQ(cached.FindIcon(name), std::nullopt);
  }
  EXPECT_EQ(probed.FindIcon(name), std::nullopt);
  WriteTestFile(probed_.path() + file, "icon");
  WriteTestFile(cached_.path() + file, "icon");
  ASSERT_TRUE(MakeCache(cached_.path() + "/icons/qxcache"));
  QThread::msleep(2100);
  EXPECT_EQ(probed.FindIcon(name), probed_.path() + file);
  const DataFolders cachedFolders(cached_.path());
  EXPECT_EQ(cached.FindIcon(name), cached_.path() + file);
}

// Folders looked into again are watched, so the answers follow however a
// folder changes: a file removed, a folder on the way replaced, a folder
// made again, a folder that was missing made.
TEST(ThemeFolders, KeptAnswersFollowEveryKindOfFolderChange) {
  QTemporaryDir data;
  const QString icons = data.path() + "/icons/";
  struct Case {
    const char* theme;
    bool deepAtFirst;
    std::function<void(const QString& theme)> change;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"qx-removed", true,
       [](const QString& theme) { QFile::remove(theme + "/16x16/apps/deep/qx-a.png"); },
       "/32x32/apps/qx-a.png"},
      {"qx-replaced", true,
       [](const QString& theme) {
         ASSERT_TRUE(QDir().rename(theme + "/16x16/apps", theme + "/16x16/old"));
         ASSERT_TRUE(QDir().mkpath(theme + "/16x16/apps/deep"));
       },
       "/32x32/apps/qx-a.png"},
      {"qx-made-again", true,
       [](const QString& theme) {
         ASSERT_TRUE(QDir(theme + "/16x16/apps/deep").removeRecursively());
         WriteTestFile(theme + "/16x16/apps/deep/qx-a.svg", "icon");
       },
       "/16x16/apps/deep/qx-a.svg"},
      {"qx-made", false,
       [](const QString& theme) { WriteTestFile(theme + "/16x16/apps/deep/qx-a.xpm", "icon"); },
       "/16x16/apps/deep/qx-a.xpm"},
  };
  for (const Case& c : cases) {
    const QString theme = icons + c.theme;
    WriteTestFile(theme + "/index.theme",
                  "[Icon Theme]\nName=Deep\nDirectories=16x16/apps/deep,32x32/apps\n"
                  "[16x16/apps/deep]\nSize=16\n[32x32/apps]\nSize=32\n");
    WriteTestFile(theme + "/32x32/apps/qx-a.png", "icon");
    if (c.deepAtFirst) WriteTestFile(theme + "/16x16/apps/deep/qx-a.png", "icon");
  }
  const DataFolders folders(data.path());
  std::vector<std::unique_ptr<IconThemeLookup>> lookups;
  for (const Case& c : cases) {
    lookups.push_back(std::make_unique<IconThemeLookup>(QString(c.theme)));
    const QString first = c.deepAtFirst ? "/16x16/apps/deep/qx-a.png" : "/32x32/apps/qx-a.png";
    EXPECT_EQ(lookups.back()->FindIcon("qx-a"), icons + c.theme + first) << c.theme;
  }
  // Folders are watched from their first recheck on.
  QThread::msleep(2100);
  for (auto& lookup : lookups) EXPECT_TRUE(lookup->FindIcon("qx-a").has_value());
  for (const Case& c : cases) c.change(icons + c.theme);
  QThread::msleep(2100);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(lookups[i]->FindIcon("qx-a"), icons + cases[i].theme + cases[i].expected)
        << cases[i].theme;
  }
}

// The first folder of THEME changed after its cache was written, or "".
QString FolderNewerThanItsCache(const QString& theme) {
  const QDateTime written = QFileInfo(theme + "/icon-theme.cache").lastModified();
  for (QDirIterator it(theme, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
       it.hasNext();) {
    const QFileInfo folder = it.nextFileInfo();
    if (folder.lastModified() > written) return folder.filePath();
  }
  return {};
}

// The installed themes through their caches, against a tree of links to
// their files without the caches.
TEST_F(ThemeCache, InstalledAdwaitaAndHicolorGiveTheSameFilesWithAndWithoutTheirCaches) {
  const QString system = "/usr/share";
  std::vector<Query> queries;
  QSet<QString> names;
  ASSERT_TRUE(QDir().mkpath(probed_.path() + "/icons"));
  for (const char* theme : {"Adwaita", "hicolor"}) {
    const QString folder = system + "/icons/" + theme;
    if (!QFile::exists(folder + "/index.theme") || !QFile::exists(folder + "/icon-theme.cache")) {
      GTEST_SKIP() << folder.toStdString() << " is not installed with its cache";
    }
    // A package may add a file after the trigger that wrote the cache; such a
    // cache leaves the new file out for GTK too, and the tree of links would not.
    if (const QString stale = FolderNewerThanItsCache(folder); !stale.isEmpty()) {
      GTEST_SKIP() << stale.toStdString() << " changed after " << folder.toStdString()
                   << "/icon-theme.cache was written (gtk-update-icon-cache -f refreshes it)";
    }
    ASSERT_EQ(QProcess::execute("cp", {"-rs", folder, probed_.path() + "/icons/"}), 0)
        << "could not link " << folder.toStdString();
    QFile::remove(probed_.path() + "/icons/" + theme + "/icon-theme.cache");
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      const QString name = it.nextFileInfo().completeBaseName();
      if (!names.contains(name)) names.insert(name);
    }
  }
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    for (int side : {16, 32}) queries.push_back({name, side});
  }
  const QStringList expected = Answers("Adwaita", probed_.path(), queries);
  const QStringList cached = Answers("Adwaita", system, queries);
  ASSERT_EQ(cached.size(), expected.size());
  int differing = 0;
  for (qsizetype i = 0; i < cached.size() && differing < 10; ++i) {
    if (cached[i] == expected[i]) continue;
    ++differing;
    ADD_FAILURE() << queries[i].name.toStdString() << " at " << queries[i].side << ": "
                  << cached[i].toStdString() << " instead of " << expected[i].toStdString();
  }
}

TEST(ThemeCacheReader, RefusesWrongVersionsAndBucketsOutsideTheFile) {
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("\0\2\0\0\0\0\0\14\0\0\0\20\0\0\0\1\377\377\377\377", 20),  // version 2
      QByteArray("\0\1\0\0\0\0\0\14\0\0\0\20\0\0\1\0", 16),  // 256 buckets in 0 bytes
  };
  for (const QByteArray& bytes : cases) EXPECT_FALSE(IconThemeCache::Read(bytes).has_value());
}

}  // namespace
}  // namespace qx
