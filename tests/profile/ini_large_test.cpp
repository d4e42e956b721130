// Long sections: a foreign profile at the size limits, and the rules of
// reading in sections that find their keys through an index.
#include <QHash>

#include "large_profiles.h"
#include "profile/ini_document.h"
#include "profile_fixture.h"

namespace qx::testing {
namespace {

using LargeProfileTest = ProfileTest;

// Stores generated profiles and checks what reads, writes and deletions make of them, from a group
// with kKatakanaLines lines of one key down to small cases padded by Filler. CollidingNames
// supplies two names that share a NameHash value, so comparing hashes alone cannot pass. The last
// test uses no file and drives HashIndex directly, with a QHash as the reference answer. An
// expected QString() equals an empty value as well as an absent one, so those checks show only
// that nothing came back.
const QString kGp1 = QStringLiteral("Gp1");

TEST_F(LargeProfileTest, MillionKatakanaKeysReadRight) {
  Put(KatakanaGpIni());
  // The checked read comes first because a plain ReadIni gives the same empty string for a refused
  // file as for a missing key.
  const IniValue checked = ReadIniChecked(kGp1, QStringLiteral("GpName"), Path());
  ASSERT_TRUE(checked.result.ok) << checked.result.error.toStdString();
  EXPECT_EQ(checked.value, QStringLiteral("Big"));
  EXPECT_EQ(ReadIni(QStringLiteral("gp1"), QStringLiteral("ICONNO"), Path()), QStringLiteral("3"));
  // The mini launcher's reads: the apps after the million lines.
  for (int k = 1; k <= 5; ++k) {
    const QString n = QString::number(k);
    EXPECT_EQ(ReadIni(kGp1, QStringLiteral("AppName") + n, Path()), QStringLiteral("App ") + n);
    EXPECT_EQ(ReadIni(kGp1, QStringLiteral("exename") + n, Path()),
              QStringLiteral("/usr/bin/app") + n);
    EXPECT_EQ(ReadIni(kGp1, QStringLiteral("WorkDir") + n, Path()), QStringLiteral("/tmp/w") + n);
  }
  EXPECT_EQ(ReadIni(kGp1, QStringLiteral("AppName6"), Path()), QString());
  EXPECT_EQ(ReadIni(kGp1, QStringLiteral("ｲ"), Path()), QString());
  EXPECT_EQ(ReadIni(QStringLiteral("Gp2"), QStringLiteral("GpName"), Path()),
            QStringLiteral("After"));
  EXPECT_EQ(ReadIni(QStringLiteral("Gp3"), QStringLiteral("GpName"), Path()), QString());
}

TEST_F(LargeProfileTest, EditsOfTheMillionLineSectionKeepTheOtherLines) {
  const QByteArray before = KatakanaGpIni();
  Put(before);
  ASSERT_TRUE(WriteIni(kGp1, QStringLiteral("ｱ"), QStringLiteral("x"), Path()).ok);
  QByteArray expected = before;
  // Only the first line of the key takes the value: its four bytes, B1 = CR LF, become five, and
  // the later lines of the same key must stay as they were.
  expected.replace(expected.indexOf("\xB1=\r\n"), 4, "\xB1=x\r\n");
  EXPECT_EQ(Bytes(), expected);
  EXPECT_EQ(ReadIni(kGp1, QStringLiteral("ｱ"), Path()), QStringLiteral("x"));
  // Every line of the key goes; the keys around them stay.
  ASSERT_TRUE(DeleteIniKey(kGp1, QStringLiteral("ｱ"), Path()).ok);
  EXPECT_FALSE(Bytes().contains("\xB1="));
  // The size is compared with the text before the write. The line that held x goes whole, so each
  // of the kKatakanaLines lines counts with its original four bytes.
  EXPECT_EQ(Bytes().size(), before.size() - 4 * kKatakanaLines);
  EXPECT_EQ(ReadIni(kGp1, QStringLiteral("WorkDir5"), Path()), QStringLiteral("/tmp/w5"));
  EXPECT_EQ(ReadIni(kGp1, QStringLiteral("GpName"), Path()), QStringLiteral("Big"));
}

// Lines that make a section long enough to be indexed.
QByteArray Filler() {
  QByteArray lines;
  for (int i = 0; i < 100; ++i) lines += "pad" + QByteArray::number(i) + "=p\r\n";
  return lines;
}

struct LongCase {
  const char* what;
  QByteArray file;
  const char* key;
  const char* expected;
};

TEST_F(LargeProfileTest, LongSectionsKeepTheReadRules) {
  const QByteArray pad = Filler();
  // With K=1 before k=2, a query for k gives 1, so the index must keep the earliest of equal
  // names. A header [a] or [B] after the filler must end what the index covers.
  const LongCase cases[] = {
      {"first of keys that differ in case", "[A]\r\n" + pad + "K=1\r\nk=2\r\n", "k", "1"},
      {"key before the filler", "[A]\r\nk=0\r\n" + pad + "k=1\r\n", "K", "0"},
      {"comment and line without = skipped", "[A]\r\n" + pad + ";k=1\r\nk\r\n k =2\r\n", "k", "2"},
      {"second section of the name ignored", "[A]\r\n" + pad + "[a]\r\nk=1\r\n", "k", ""},
      {"key after the section", "[A]\r\n" + pad + "[B]\r\nk=1\r\n", "k", ""},
      {"missing key", "[A]\r\n" + pad, "x", ""},
      {"filler key", "[A]\r\n" + pad, "PAD99", "p"},
      {"double-byte key", "[A]\r\n" + pad + Cp932(QStringLiteral("ＫＥＹ=全角\r\n")), "ｋｅｙ",
       "全角"},
  };
  for (const LongCase& c : cases) {
    Put(c.file);
    EXPECT_EQ(ReadIni(QStringLiteral("a"), QString::fromUtf8(c.key), Path()),
              QString::fromUtf8(c.expected))
        << c.what;
  }
}

// Two different names with the same hash, found by trying.
std::pair<QByteArray, QByteArray> CollidingNames() {
  // Maps each hash to the name that gave it. The names k0, k1, ... all differ, so a hash already
  // in the map is a real collision; an evenly spread 32-bit hash needs roughly 80,000 tries.
  QHash<quint32, QByteArray> seen;
  for (int i = 0;; ++i) {
    const QByteArray name = "k" + QByteArray::number(i);
    const quint32 hash = ini::NameHash(name);
    if (seen.contains(hash)) return {seen.value(hash), name};
    seen.insert(hash, name);
  }
}

TEST_F(LargeProfileTest, NamesWithTheSameHashAreToldApart) {
  const auto [first, second] = CollidingNames();
  const QString a = QString::fromLatin1(first);
  const QString b = QString::fromLatin1(second);
  // Short and long sections, keys and section names alike.
  for (const QByteArray& pad : {QByteArray(), Filler()}) {
    // The other name stands first, so a search going by the hash alone would give 2 for a. The
    // second file holds only that other name, and a must then read empty.
    Put("[S]\r\n" + pad + second + "=2\r\n" + first + "=1\r\n");
    EXPECT_EQ(ReadIni(QStringLiteral("S"), a, Path()), QStringLiteral("1"));
    EXPECT_EQ(ReadIni(QStringLiteral("S"), b, Path()), QStringLiteral("2"));
    Put("[S]\r\n" + pad + second + "=2\r\n");
    EXPECT_EQ(ReadIni(QStringLiteral("S"), a, Path()), QString());
  }
  Put("[" + second + "]\r\nk=2\r\n[" + first + "]\r\nk=1\r\n");
  EXPECT_EQ(ReadIni(a, QStringLiteral("k"), Path()), QStringLiteral("1"));
  EXPECT_EQ(ReadIni(b, QStringLiteral("k"), Path()), QStringLiteral("2"));
  ASSERT_TRUE(DeleteIniSection(a, Path()).ok);
  EXPECT_EQ(Bytes(), "[" + second + "]\r\nk=2\r\n");
}

// The index of a long section against a plain search, with hashes that
// share their high bits, repeat, or differ only in the lowest bit, in
// indexes of few and of many buckets.
TEST(HashIndexTest, FindsTheFirstItemOfEachHash) {
  for (const int count : {100, 5000, 300000}) {
    std::vector<quint32> hashes;
    quint32 random = 12345;
    for (int i = 0; i < count; ++i) {
      random = random * 1664525u + 1013904223u;
      // Item i takes kind i % 5, so the two constants, which differ only in bit 0, fill a fifth of
      // the list each: at least 1000 times 0x12345678 among 5000 items.
      const quint32 kinds[] = {random, 0xABCD0000u | (random & 0xFF), 0x12345678u, 0x12345679u,
                               random | 1};
      hashes.push_back(kinds[i % 5]);
    }
    ini::HashIndex index;
    index.Build(count, [&hashes](const auto& add) {
      for (size_t i = 0; i < hashes.size(); ++i) add(static_cast<int>(i), hashes[i]);
    });
    QHash<quint32, int> first;
    // Walking backwards lets each insert overwrite a later position, so the lowest one remains:
    // 0x12345678 stands at 2, 7, 12 and so on, and ends as 2.
    for (int i = count - 1; i >= 0; --i) first.insert(hashes[static_cast<size_t>(i)], i);
    for (int i = 0; i < count; ++i) {
      const quint32 hash = hashes[static_cast<size_t>(i)];
      ASSERT_EQ(index.First(hash), first.value(hash)) << count << " " << i;
      // Flipping the top bit gives a hash that is usually absent, where -1 is due. The map
      // decides, since the flipped value may be in the list too.
      ASSERT_EQ(index.First(hash ^ 0x80000000u), first.value(hash ^ 0x80000000u, -1));
    }
    // 0xABCD0100 lies just past the 256 values of the second kind and 0x1234567A just past the two
    // constants, so a neighbour's position must not come back.
    for (const quint32 absent : {0xABCD0100u, 0x1234567Au, 0u, 0xFFFFFFFFu})
      EXPECT_EQ(index.First(absent), first.value(absent, -1)) << count;
  }
}

}  // namespace
}  // namespace qx::testing
