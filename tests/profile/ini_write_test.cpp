// What writes and deletes do to the file, byte for byte.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "profile_fixture.h"

namespace qx::testing {
namespace {

using WriteTest = ProfileTest;

// The section and key that the tests below the table use unless a case is about those names.
const QString kA = QStringLiteral("A");
const QString kK = QStringLiteral("k");

// One edit and its exact effect: the file holds `before`, `edit` runs on its path, and the file
// must then equal `after` down to the line ends. `what` only labels a failure.
struct EditCase {
  const char* what;
  QByteArray before;
  std::function<IniResult(const QString& file)> edit;
  QByteArray after;
};

// Each row runs as a test of its own, with a new temporary folder and a cleared cache from the
// fixture, so no row sees what another one wrote.
class EditRules : public ProfileTest, public ::testing::WithParamInterface<EditCase> {};

// Every row must report ok, including those whose deletion finds nothing: a missing target is no
// error.
TEST_P(EditRules, ChangesOnlyWhatItMust) {
  const EditCase& c = GetParam();
  Put(c.before);
  const IniResult result = c.edit(Path());
  EXPECT_TRUE(result.ok) << c.what << ": " << result.error.toStdString();
  EXPECT_EQ(Bytes(), c.after) << c.what;
}

IniResult Set(const QString& file, const char* section, const char* key, const char* value) {
  return WriteIni(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value),
                  file);
}

// The lambda copies the three pointers, not the text, and runs long after the table is built. Pass
// string literals, which live that long.
auto Setter(const char* section, const char* key, const char* value) {
  return [=](const QString& file) { return Set(file, section, key, value); };
}
auto KeyDeleter(const char* section, const char* key) {
  return [=](const QString& file) {
    return DeleteIniKey(QString::fromUtf8(section), QString::fromUtf8(key), file);
  };
}
auto SectionDeleter(const char* section) {
  return [=](const QString& file) { return DeleteIniSection(QString::fromUtf8(section), file); };
}

// The rows fix these rules: section and key names match whatever their case, a replaced line keeps
// its own line end, and an added line gets CR LF. A header cut short, as "[broken", still ends its
// section, so new=v goes in before it, after the last line of A, even though that line has no
// equals sign. Rows with NUL bytes need Raw, since a QByteArray made from a plain pointer stops at
// the first NUL.
const EditCase kEditCases[] = {
    {"value replaced in place", "[A]\r\nx=1\r\nk=old\r\ny=2\r\n[B]\r\nk=3\r\n",
     Setter("A", "k", "new"), "[A]\r\nx=1\r\nk=new\r\ny=2\r\n[B]\r\nk=3\r\n"},
    {"replaced line keeps its LF, key takes the caller's spelling", "[gp7]\nGPNAME = a\nz=1\n",
     Setter("Gp7", "GpName", "b"), "[gp7]\nGpName=b\nz=1\n"},
    {"first of duplicate keys replaced", "[A]\r\nk=1\r\nk=2\r\n", Setter("A", "K", "3"),
     "[A]\r\nK=3\r\nk=2\r\n"},
    {"new key after the section's last entry, before blank lines and comments",
     "[A]\r\nk=1\r\n\r\n; next\r\n[B]\r\nj=2\r\n", Setter("A", "n", "3"),
     "[A]\r\nk=1\r\nn=3\r\n\r\n; next\r\n[B]\r\nj=2\r\n"},
    {"new key under a lone header", "[A]\r\n[B]\r\n", Setter("A", "n", "3"),
     "[A]\r\nn=3\r\n[B]\r\n"},
    {"new key after a last line without CR LF", "[A]\r\nk=1", Setter("A", "n", "3"),
     "[A]\r\nk=1\r\nn=3\r\n"},
    {"new section at the end", "[A]\r\nk=1\r\n", Setter("B", "j", "2"),
     "[A]\r\nk=1\r\n[B]\r\nj=2\r\n"},
    {"new section after a last line without CR LF", "[A]\r\nk=1", Setter("B", "j", "2"),
     "[A]\r\nk=1\r\n[B]\r\nj=2\r\n"},
    {"empty value keeps its line", "[A]\r\nk=1\r\n", Setter("A", "k", ""), "[A]\r\nk=\r\n"},
    {"untouched lines keep their bytes",
     Raw("junk\r\n[A]\r\n;c=1\r\nbad=\x81\x20\xff\xfd\r\nno equals\n[broken\r\nk=1\r\n"
         "\x00\x01=\x7f\r\n[Z]\r\nz=9"),
     Setter("A", "new", "v"),
     Raw("junk\r\n[A]\r\n;c=1\r\nbad=\x81\x20\xff\xfd\r\nno equals\nnew=v\r\n"
         "[broken\r\nk=1\r\n\x00\x01=\x7f\r\n[Z]\r\nz=9")},
    {"a value reads back as itself: quoted when blanks or quotes would be lost", "[A]\r\n",
     Setter("A", "k", " a "), "[A]\r\nk=\" a \"\r\n"},
    {"key removed", "[A]\r\nx=1\r\nk=2\r\ny=3\r\n[B]\r\nk=4\r\n", KeyDeleter("a", "K"),
     "[A]\r\nx=1\r\ny=3\r\n[B]\r\nk=4\r\n"},
    {"duplicate keys all removed, so none shows afterwards", "[A]\r\nk=1\r\nj=2\r\nK=3\r\n",
     KeyDeleter("A", "k"), "[A]\r\nj=2\r\n"},
    {"last line without CR LF removed", "[A]\r\nx=1\r\nk=2", KeyDeleter("A", "k"),
     "[A]\r\nx=1\r\n"},
    {"section removed up to the next header",
     "[Gp120]\r\nGpName=a\r\n[Gp12]\r\nGpName=b\r\nAppName1=c\r\n\r\n[Gp121]\r\nGpName=d\r\n",
     SectionDeleter("GP12"), "[Gp120]\r\nGpName=a\r\n[Gp121]\r\nGpName=d\r\n"},
    {"last section removed", "[A]\r\nk=1\r\n[B]\r\nj=2", SectionDeleter("b"), "[A]\r\nk=1\r\n"},
    {"duplicate sections all removed", "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\n", SectionDeleter("A"),
     "[B]\r\n"},
    {"missing key deleted: nothing changes", "[A]\r\nk=1", KeyDeleter("A", "x"), "[A]\r\nk=1"},
    {"key of a missing section deleted: nothing changes", "[A]\r\nk=1", KeyDeleter("B", "k"),
     "[A]\r\nk=1"},
    {"missing section deleted: nothing changes", "[A]\r\nk=1", SectionDeleter("Gp1"), "[A]\r\nk=1"},
};

// gtest numbers the rows from 0, so the first is Profile/EditRules.ChangesOnlyWhatItMust/0.
// Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Profile, EditRules, ::testing::ValuesIn(kEditCases));

TEST_F(WriteTest, FirstWriteCreatesTheFileAsSpelled) {
  const IniResult result = WriteIni(QStringLiteral("Settei"), QStringLiteral("UpDown"),
                                    QStringLiteral("T"), Path("Gp.ini"));
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  // Entries lists hidden files too, so a helper file left behind by the write would fail here.
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.ini")});
  EXPECT_EQ(Bytes("Gp.ini"), QByteArray("[Settei]\r\nUpDown=T\r\n"));
}

// On a file system that tells case apart, a write that took the path literally would make a second
// file beside Gp.INI and split the profile in two.
TEST_F(WriteTest, TwoSpellingsWriteOneFile) {
  Put("[Gp1]\r\nGpName=a\r\n", QStringLiteral("Gp.INI"));
  ASSERT_TRUE(WriteIni(QStringLiteral("GpTool"), QStringLiteral("AppName1"), QStringLiteral("x"),
                       Path("Gp.ini"))
                  .ok);
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("Gp.INI")});
  EXPECT_EQ(ReadIni(QStringLiteral("GpTool"), QStringLiteral("AppName1"), Path("Gp.INI")),
            QStringLiteral("x"));
}

// The spelling found for a name, or that there is none, is kept while its
// folder stays as it was; every change of the folder is seen at the next
// read or write.
TEST(Spellings, AKeptSpellingFollowsEveryChangeOfItsFolder) {
  const QString kSection = QStringLiteral("A");
  const QString kKey = QStringLiteral("k");
  // Writes past the store, as another program would, so nothing tells the cache about it. The file
  // is closed when the lambda returns, so the next read sees all of it.
  const auto put = [](const QString& path, const char* value) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("[A]\r\nk=") + value + "\r\n");
  };
  // `change` runs after a first read has made the cache keep the spelling; `expected` is what a
  // read through "Gp.INI" must give after it.
  struct Case {
    const char* what;
    std::function<void(const QString& folder)> change;
    const char* expected;
  };
  // Each folder starts with "Gp.ini" holding "old", while the reads ask for "Gp.INI". An exact
  // spelling wins; otherwise the first in byte order does: "GP.INI" comes before "Gp.ini" because
  // P is 0x50 and p is 0x70.
  const std::vector<Case> cases = {
      {"nothing changed", [](const QString&) {}, "old"},
      {"replaced by a rename",
       [&](const QString& folder) {
         put(folder + "/new", "new");
         // std::rename puts the new file over the old one in one step; QFile::rename would refuse,
         // as the target exists.
         ASSERT_EQ(std::rename(QFile::encodeName(folder + "/new").constData(),
                               QFile::encodeName(folder + "/Gp.ini").constData()),
                   0);
       },
       "new"},
      {"a spelling first in byte order added",
       [&](const QString& folder) { put(folder + "/GP.INI", "first"); }, "first"},
      {"the exact spelling added", [&](const QString& folder) { put(folder + "/Gp.INI", "exact"); },
       "exact"},
      {"renamed to another spelling",
       [](const QString& folder) {
         ASSERT_TRUE(QFile::rename(folder + "/Gp.ini", folder + "/gp.ini"));
       },
       "old"},
      {"removed", [](const QString& folder) { QFile::remove(folder + "/Gp.ini"); }, ""},
  };
  // QTemporaryDir cannot be copied, so the vector holds pointers. Folder i belongs to case i.
  std::vector<std::unique_ptr<QTemporaryDir>> folders;
  // All folders are filled before the single wait, so the 3.1 seconds are spent once and not for
  // each case.
  for (size_t i = 0; i < cases.size(); ++i) {
    folders.push_back(std::make_unique<QTemporaryDir>());
    put(folders.back()->filePath("Gp.ini"), "old");
  }
  // And a folder without the file, where one is made later.
  const QTemporaryDir empty;
  // This test has no fixture to clear the shared cache, so it does so itself.
  ini::SharedCache().Clear();
  // A folder is trusted to show its changes in its times only a while after
  // the last one.
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  // These reads, made after the wait, are what puts the spellings into the cache. Without them the
  // later reads would look at the folders afresh and prove nothing.
  for (const auto& folder : folders) {
    EXPECT_EQ(ReadIni(kSection, kKey, folder->filePath("Gp.INI")), QStringLiteral("old"));
  }
  // That there is no file is kept as well; gP.iNi, made below, must still be found.
  EXPECT_EQ(ReadIni(kSection, kKey, empty.filePath("Gp.INI")), QString());
  // The changes follow the reads with no pause, so a cache that went by age alone would still
  // answer "old".
  for (size_t i = 0; i < cases.size(); ++i) cases[i].change(folders[i]->path());
  put(empty.filePath("gP.iNi"), "made");
  EXPECT_EQ(ReadIni(kSection, kKey, empty.filePath("Gp.INI")), QStringLiteral("made"));
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(ReadIni(kSection, kKey, folders[i]->filePath("Gp.INI")),
              QString::fromLatin1(cases[i].expected))
        << cases[i].what;
  }
  // A write goes to the file that is read.
  const QString folder = folders.front()->path();
  // The front folder is the one where nothing changed, so its file is still "Gp.ini" and the write
  // through "Gp.INI" must not add another.
  ASSERT_TRUE(WriteIni(kSection, kKey, QStringLiteral("written"), folder + "/Gp.INI").ok);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Gp.ini")});
  EXPECT_EQ(ReadIni(kSection, kKey, folder + "/gp.INI"), QStringLiteral("written"));
}

// Deleting from nothing succeeds, even where the folder itself is missing, and makes neither the
// file nor the folder "none".
TEST_F(WriteTest, DeletingFromAMissingFileCreatesNothing) {
  EXPECT_TRUE(DeleteIniKey(kA, kK, Path()).ok);
  EXPECT_TRUE(DeleteIniSection(kA, Path()).ok);
  EXPECT_TRUE(DeleteIniSection(kA, Folder() + "/none/Gp.INI").ok);
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(WriteTest, ChangingNothingLeavesTheFileAlone) {
  Put("[A]\r\nk=1\r\n");
  const struct stat before = Status();
  EXPECT_TRUE(DeleteIniKey(kA, QStringLiteral("x"), Path()).ok);
  EXPECT_TRUE(DeleteIniSection(QStringLiteral("B"), Path()).ok);
  EXPECT_TRUE(WriteIni(kA, kK, QStringLiteral("1"), Path()).ok);
  const struct stat after = Status();
  // A file replaced by a new one would show another inode, one rewritten in place another
  // modification time. Comparing bytes would catch neither.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(WriteTest, ValuesReadBackUnchanged) {
  // Outer blanks and quotes are what a reader may strip. In code page 932 the second byte of ソ and
  // 表 is 0x5C, the backslash, so code that looks at single bytes could take them for one.
  const QString values[] = {QStringLiteral(" a "),        QStringLiteral("\"x\""),
                            QStringLiteral("'y'"),        QStringLiteral("   "),
                            QStringLiteral("\""),         QStringLiteral("a=b;c"),
                            QStringLiteral("C:\\ソ\\表"), QStringLiteral("\t")};
  for (const QString& value : values) {
    ASSERT_TRUE(WriteIni(kA, kK, value, Path()).ok);
    EXPECT_EQ(ReadIni(kA, kK, Path()), value) << value.toStdString();
  }
}

// A read gives at most 4095 bytes, counted in the file's encoding: a value
// that would read back cut is refused, the file as it was.
TEST_F(WriteTest, AValueLongerThanAReadGivesIsRefused) {
  // The limit counts bytes, not characters: 2047 times 表 at two bytes each plus one v is 4095 and
  // fits, while 2048 times 表 is 4096 and is refused.
  const struct {
    QString value;
    bool stored;
  } cases[] = {
      {QString(4095, u'v'), true},   {QString(4096, u'v'), false},
      {QString(5000, u'v'), false},  {QString(2047, u'表') + u'v', true},
      {QString(2048, u'表'), false},
  };
  for (const auto& c : cases) {
    // Put back before each case, so that a refused value is compared with known bytes and not with
    // the value stored before it.
    Put("[A]\r\nk=1\r\n");
    const IniResult result = WriteIni(kA, kK, c.value, Path());
    EXPECT_EQ(result.ok, c.stored) << c.value.size();
    if (c.stored) {
      EXPECT_EQ(ReadIni(kA, kK, Path()), c.value);
    } else {
      // Looks for the words about length, so a refusal for some other cause does not pass.
      EXPECT_TRUE(result.reason.contains(QStringLiteral("値が長すぎます")))
          << result.error.toStdString();
      EXPECT_EQ(Bytes(), QByteArray("[A]\r\nk=1\r\n"));
    }
  }
}

// The keys of one entry go in one write: any one refused stores none.
TEST_F(WriteTest, AnEntryOfSeveralKeysIsStoredWholeOrNotAtAll) {
  Put("[Gp1]\r\nGpName=one\r\n");
  // The bad entry stands first, last and second in turn. A store that wrote key by key would leave
  // the good ones before it in the file.
  const std::vector<IniEntry> refused[] = {
      {{"AppName2", "two\nlines"}, {"ExeName2", "/bin/true"}, {"WorkDir2", "/bin"}},
      {{"AppName2", "t"}, {"ExeName2", "/bin/true"}, {"WorkDir2", QString(4096, u'x')}},
      {{"AppName2", "t"}, {"", "/bin/true"}},
  };
  for (const std::vector<IniEntry>& entry : refused) {
    const IniResult result = WriteIniEntries("Gp1", entry, Path());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(Path()));
    EXPECT_EQ(Bytes(), QByteArray("[Gp1]\r\nGpName=one\r\n"));
  }

  // One text outside code page 932 turns the file into UTF-8 for all three.
  ASSERT_TRUE(
      WriteIniEntries("Gp1", {{"AppName2", "😀"}, {"ExeName2", "/表"}, {"WorkDir2", "/"}}, Path())
          .ok);
  // The file gains the mark EF BB BF, and 表 is written as E8 A1 A8 although code page 932 has it
  // too: one file has one encoding. The keys follow in the order given.
  EXPECT_EQ(Bytes(),
            "\xEF\xBB\xBF[Gp1]\r\nGpName=one\r\nAppName2=\xF0\x9F\x98\x80\r\n"
            "ExeName2=/\xE8\xA1\xA8\r\nWorkDir2=/\r\n");
  // "Missing" was never there and does not make the call fail. The file stays UTF-8 with its mark
  // although only ASCII is left.
  ASSERT_TRUE(DeleteIniKeys("Gp1", {"AppName2", "ExeName2", "WorkDir2", "Missing"}, Path()).ok);
  EXPECT_EQ(Bytes(), "\xEF\xBB\xBF[Gp1]\r\nGpName=one\r\n");
}

struct RefusedCase {
  const char* what;
  QString section;
  QString key;
  QString value;
};

// Written as given, these would change how the file is read: the value with line breaks would
// bring a [Settei] section of its own, and a key "[x" would start a header. A lone surrogate has
// no valid form in UTF-8.
TEST_F(WriteTest, RefusesWhatCouldNotReadBack) {
  const RefusedCase cases[] = {
      {"empty section", QStringLiteral(" "), kK, QStringLiteral("v")},
      {"] in section", QStringLiteral("a]b"), kK, QStringLiteral("v")},
      {"line break in section", QStringLiteral("a\nb"), kK, QStringLiteral("v")},
      {"empty key", kA, QString(), QStringLiteral("v")},
      {"= in key", kA, QStringLiteral("a=b"), QStringLiteral("v")},
      {"key that would be a header", kA, QStringLiteral("[x"), QStringLiteral("v")},
      {"key that would be a comment", kA, QStringLiteral(" ;x"), QStringLiteral("v")},
      {"line break in value", kA, kK, QStringLiteral("a\r\n[Settei]\r\nUpDown=T")},
      {"NUL in value", kA, kK, QStringLiteral("a") + QChar(u'\0')},
      {"lone surrogate", kA, kK, QString(QChar(0xD800))},
  };
  // Written once for all rows: the byte check after the loop shows that none of the refused writes
  // touched the file.
  Put("[A]\r\nk=1\r\n");
  for (const RefusedCase& c : cases) {
    const IniResult result = WriteIni(c.section, c.key, c.value, Path());
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_TRUE(result.error.contains(Path())) << c.what;
    EXPECT_FALSE(result.reason.isEmpty()) << c.what;
  }
  EXPECT_EQ(Bytes(), QByteArray("[A]\r\nk=1\r\n"));
}

}  // namespace
}  // namespace qx::testing
