// How a value is found and what a read gives.
#include "profile_fixture.h"

namespace qx::testing {
namespace {

// Checks reads against small hand-written profiles. Each row of kReadCases becomes one run of
// ReadRules, which stores the row's bytes, asks for one key and compares the answer, printing the
// row's description on failure. The ReadTest cases cover what a row cannot express: absent files,
// values over the length limit and file names that differ in case. An expected empty string does
// not tell a missing key from an empty value.
struct ReadCase {
  const char* what;
  // Holds its own length, so a profile can contain NUL. Such rows must pass the exact byte count,
  // 14 or 16 here, because building from the literal alone would stop at the first NUL.
  QByteArray file;
  const char* section;
  const char* key;
  const char* expected;
};

class ReadRules : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRules, GivesTheDescribedValue) {
  const ReadCase& c = GetParam();
  Put(c.file);
  EXPECT_EQ(ReadIni(QString::fromUtf8(c.section), QString::fromUtf8(c.key), Path()),
            QString::fromUtf8(c.expected))
      << c.what;
}

// Several rows pair a near miss with the real entry: " [B]" is no header because of its leading
// blank, so k=1 still belongs to A, while "[B" without its bracket still closes A and k is not
// found.
const ReadCase kReadCases[] = {
    {"names without regard to case", "[Gp7]\r\nGpName=abc\r\n", "gP7", "GPNAME", "abc"},
    {"first key counts", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
    {"first section counts", "[A]\r\nk=1\r\n[a]\r\nk=3\r\nj=4\r\n", "a", "j", ""},
    {"section ends at next header", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "A", "j", ""},
    {"blanks trimmed", "[A]\r\n\t k \t=  v  w \t\r\n", "A", "k", "v  w"},
    {"query names trimmed too", "[ A ]\r\nk=1\r\n", " a ", " k ", "1"},
    {"double quotes", "[A]\r\nk= \"q r\" \r\n", "A", "k", "q r"},
    {"single quotes", "[A]\r\nk='q'\r\n", "A", "k", "q"},
    {"unmatched quotes stay", "[A]\r\nk=\"q'\r\n", "A", "k", "\"q'"},
    {"lone quote stays", "[A]\r\nk=\"\r\n", "A", "k", "\""},
    {"empty quotes", "[A]\r\nk=\"\"\r\n", "A", "k", ""},
    {"after the first equals sign", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
    {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
    {"missing key", "[A]\r\nk=1\r\n", "A", "x", ""},
    {"missing section", "[A]\r\nk=1\r\n", "B", "k", ""},
    {"Gp07 is not Gp7", "[Gp07]\r\nGpName=x\r\n", "Gp7", "GpName", ""},
    {"text after the header", "[A] ; note\r\nk=1\r\n", "A", "k", "1"},
    {"blank lines inside", "[A]\r\n\r\n\r\nk=1\r\n", "A", "k", "1"},
    {"LF line ends", "[A]\nk=1\nj=2", "A", "j", "2"},
    {"no final line end", "[A]\r\nk=1", "A", "k", "1"},
    {"header without ]", "[A\r\nk=1\r\n", "A", "k", ""},
    {"header without ] ends the section before", "[A]\r\n[B\r\nk=1\r\n", "A", "k", ""},
    {"line without =", "[A]\r\nk\r\nk=2\r\n", "A", "k", "2"},
    {"comment line", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "2"},
    {"lines before any header", "k=1\r\n[A]\r\n", "A", "k", ""},
    {"header not at line start", "[A]\r\n [B]\r\nk=1\r\n", "A", "k", "1"},
    {"NUL ends the value", QByteArray("[A]\r\nk=ab\0cd\r\n", 14), "A", "k", "ab"},
    {"NUL inside a line before", QByteArray("[A]\r\nx\0=1\r\nk=2\r\n", 16), "A", "k", "2"},
    {"empty names match nothing", "[]\r\n=1\r\n", "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Profile, ReadRules, ::testing::ValuesIn(kReadCases));

using ReadTest = ProfileTest;

// The second read names a folder that does not exist either.
TEST_F(ReadTest, MissingFileReadsEmptyAndCreatesNothing) {
  EXPECT_EQ(ReadIni(QStringLiteral("Settei"), QStringLiteral("UpDown"), Path()), QString());
  EXPECT_EQ(ReadIni(QStringLiteral("A"), QStringLiteral("k"), Folder() + "/none/Gp.INI"),
            QString());
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(ReadTest, LongValueIsCutTo4095Bytes) {
  const QByteArray value(5000, 'x');
  Put("[A]\r\nk=" + value + "\r\n");
  EXPECT_EQ(ReadIni(QStringLiteral("A"), QStringLiteral("k"), Path()), QString(4095, u'x'));
}

// Both values need at least 4200 bytes. In odd, 1 + 2 * 2047 bytes fill the limit of 4095 exactly.
// In even, 2047 characters take 4094 bytes, and the one byte left would be half a character, so it
// is dropped.
TEST_F(ReadTest, CutNeverSplitsADoubleByteCharacter) {
  // One ASCII byte shifts the double-byte characters so that byte 4095 is a lead byte.
  const QString kanji(2100, u'表');
  Put("[A]\r\nodd=a" + Cp932(kanji) + "\r\neven=" + Cp932(kanji) + "\r\n");
  EXPECT_EQ(ReadIni(QStringLiteral("A"), QStringLiteral("odd"), Path()),
            QStringLiteral("a") + QString(2047, u'表'));
  EXPECT_EQ(ReadIni(QStringLiteral("A"), QStringLiteral("even"), Path()), QString(2047, u'表'));
}

TEST_F(ReadTest, ProfileFileNameIgnoresCase) {
  Put("[Settei]\r\nUpDown=T\r\n", QStringLiteral("Gp.INI"));
  EXPECT_EQ(ReadIni(QStringLiteral("Settei"), QStringLiteral("UpDown"), Path("gp.ini")),
            QStringLiteral("T"));
  EXPECT_EQ(ReadIni(QStringLiteral("Settei"), QStringLiteral("UpDown"), Path("GP.INI")),
            QStringLiteral("T"));
}

// Needs a file system that keeps both spellings apart. For gp.ini neither file matches exactly,
// and GP.INI comes first because P (0x50) sorts before p (0x70).
TEST_F(ReadTest, ExactSpellingWinsOverAnotherCase) {
  Put("[A]\r\nk=upper\r\n", QStringLiteral("GP.INI"));
  Put("[A]\r\nk=mixed\r\n", QStringLiteral("Gp.INI"));
  EXPECT_EQ(ReadIni(QStringLiteral("A"), QStringLiteral("k"), Path("Gp.INI")),
            QStringLiteral("mixed"));
  // No exact spelling: the first in byte order.
  EXPECT_EQ(ReadIni(QStringLiteral("A"), QStringLiteral("k"), Path("gp.ini")),
            QStringLiteral("upper"));
}

}  // namespace
}  // namespace qx::testing
