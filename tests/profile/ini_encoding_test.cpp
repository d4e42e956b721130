// Code page 932 files, and the turn to UTF-8 when a text does not fit.
#include <QStringDecoder>

#include "profile/ini_document.h"
#include "profile_fixture.h"

namespace qx::testing {
namespace {

using EncodingTest = ProfileTest;

// Checks how profile text turns into bytes and back in code page 932, UTF-8 and UTF-16. The first
// tests go through WriteIni and ReadIni and compare whole files, including the one-way change from
// code page 932 to UTF-8 when a text does not fit. Others call ini::Decode, FoldBytes and
// HashFolded directly and hold them against ICU or against folding the decoded text. Those
// routines must agree, because names are matched by their folded form and its hash.
const QString kA = QStringLiteral("A");
const QString kK = QStringLiteral("k");
// The UTF-8 byte order mark, which the file starts with once it is UTF-8.
const QByteArray kBom("\xEF\xBB\xBF");

TEST_F(EncodingTest, JapaneseIsStoredAsCodePage932) {
  // 表 and ソ are 95 5C and 83 5C, so their second byte equals a backslash and must not be treated
  // as one. The half-width letters take one byte each.
  const QString value = QStringLiteral("表ソ～－∥ﾎﾟﾘﾈｯｸｽﾀｰﾙ\\~");
  ASSERT_TRUE(WriteIni(QStringLiteral("グループ"), QStringLiteral("名前"), value, Path()).ok);
  // The literal is split after \x81 because a hex escape takes in as many hex digits as follow,
  // and the next byte is the letter "a".
  EXPECT_EQ(Bytes(), QByteArray("[\x83O\x83\x8B\x81[\x83v]\r\n\x96\xBC\x91O="
                                "\x95\\\x83\\\x81`\x81|\x81"
                                "a\xCE\xDF\xD8\xC8\xAF\xB8\xBD\xC0\xB0\xD9\\~\r\n"));
  EXPECT_EQ(ReadIni(QStringLiteral("グループ"), QStringLiteral("名前"), Path()), value);
}

TEST_F(EncodingTest, ControlCodesKeepTheirBytes) {
  // Three different codes, so a conversion that exchanges them among themselves would show in the
  // bytes.
  const QString value = QString(QChar(0x1A)) + QChar(0x1C) + QChar(0x7F);
  ASSERT_TRUE(WriteIni(kA, kK, value, Path()).ok);
  EXPECT_EQ(Bytes(), QByteArray("[A]\r\nk=\x1A\x1C\x7F\r\n"));
  EXPECT_EQ(ReadIni(kA, kK, Path()), value);
}

TEST_F(EncodingTest, DoubleByteNamesMatchEvenWhenASecondByteIsABracket) {
  // "‐" is 81 5D in code page 932: its second byte is "]".
  Put("[A\x81]B]\r\n\x95\\=1\r\n");
  EXPECT_EQ(ReadIni(QStringLiteral("A‐B"), QStringLiteral("表"), Path()), QStringLiteral("1"));
  // Trail bytes that look like ASCII letters do not fold: 83 61 (ッ) is not 83 41 (ア).
  Put("[A]\r\n\x83\x61=1\r\n");
  EXPECT_EQ(ReadIni(kA, QStringLiteral("ア"), Path()), QString());
}

TEST_F(EncodingTest, FullWidthLettersMatchWithoutRegardToCase) {
  Put(Cp932(QStringLiteral("[ＧＰ]\r\nＮＡＭＥ=1\r\n")));
  EXPECT_EQ(ReadIni(QStringLiteral("ｇｐ"), QStringLiteral("ｎａｍｅ"), Path()),
            QStringLiteral("1"));
}

TEST_F(EncodingTest, TextOutsideCodePage932TurnsTheFileIntoUtf8) {
  // The comment line holds bytes that are not valid in code page 932: 81 with 20 after it, and a
  // lone FF.
  Put(QByteArray("[Gp1]\r\nGpName=\x95\\\r\n;bad \x81\x20\xFF\r\nk=1") + QByteArray("\r\n"));
  const IniResult result = WriteIni(kA, kK, QStringLiteral("café 𠮷😀"), Path());
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  // Valid text is converted, so 表 goes from two bytes to three, while the invalid bytes are copied
  // as they are because they stand for no character. The mark is put in front of everything.
  EXPECT_EQ(Bytes(), kBom + "[Gp1]\r\nGpName=" + QStringLiteral("表").toUtf8() +
                         "\r\n;bad \x81\x20\xFF\r\nk=1\r\n[A]\r\nk=" +
                         QStringLiteral("café 𠮷😀").toUtf8() + "\r\n");
  EXPECT_EQ(ReadIni(QStringLiteral("Gp1"), QStringLiteral("GpName"), Path()), QStringLiteral("表"));
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("café 𠮷😀"));
}

// A double-byte name of 2,810 bytes grows to 4,215 in UTF-8, which a read
// would cut: the text that needs UTF-8 is refused and the file stays.
TEST_F(EncodingTest, TurningToUtf8IsRefusedWhenAValueWouldGrowPastARead) {
  const QByteArray name = QByteArray("\x95\x5C").repeated(1405);
  Put("[Pg1]\r\nName=" + name + "\r\n");
  // The value that would grow is in another section than the one written, so the whole file has to
  // be checked before it turns.
  const IniResult refused = WriteIni("Pg2", "Name", "😀", Path());
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.reason.contains("UTF-8")) << refused.reason.toStdString();
  // The reason names the line of the value that stands in the way, here the Name= line, the second
  // in the file.
  EXPECT_TRUE(refused.reason.contains("2 行目")) << refused.reason.toStdString();
  EXPECT_EQ(Bytes(), "[Pg1]\r\nName=" + name + "\r\n");

  // 1,365 of them are 4,095 bytes in UTF-8: the file may turn.
  const QByteArray fits = QByteArray("\x95\x5C").repeated(1365);
  Put("[Pg1]\r\nName=" + fits + "\r\n");
  ASSERT_TRUE(WriteIni("Pg2", "Name", "😀", Path()).ok);
  EXPECT_EQ(ReadIni("Pg1", "Name", Path()), QString(1365, u'表'));
}

TEST_F(EncodingTest, NamesOutsideCodePage932AreKeptToo) {
  ASSERT_TRUE(WriteIni(QStringLiteral("Gé"), QStringLiteral("😀"), QStringLiteral("x"), Path()).ok);
  // É must find é although neither is in code page 932, so folding works on the Unicode text.
  EXPECT_EQ(ReadIni(QStringLiteral("GÉ"), QStringLiteral("😀"), Path()), QStringLiteral("x"));
  EXPECT_TRUE(Bytes().startsWith(kBom));
}

TEST_F(EncodingTest, Utf8FileStaysUtf8) {
  Put(kBom + "[A]\r\nk=" + QStringLiteral("é").toUtf8() + "\r\n");
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("é"));
  // 表 would fit code page 932, but a file that is already UTF-8 is not turned back.
  ASSERT_TRUE(WriteIni(kA, QStringLiteral("j"), QStringLiteral("表"), Path()).ok);
  EXPECT_EQ(Bytes(), kBom + "[A]\r\nk=" + QStringLiteral("é").toUtf8() +
                         "\r\nj=" + QStringLiteral("表").toUtf8() + "\r\n");
}

TEST_F(EncodingTest, Utf8CutNeverSplitsACharacter) {
  // Each é takes two bytes, so the 4095-byte cut falls inside the 2048th. The read stops before
  // it, at 2047 characters or 4094 bytes.
  Put(kBom + "[A]\r\nk=" + QString(3000, u'é').toUtf8() + "\r\n");
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString(2047, u'é'));
}

TEST_F(EncodingTest, InvalidBytesReadAsReplacementsWithoutHarm) {
  // Split before "b" because it is a hex digit and would otherwise become part of the \x20 escape.
  Put("[A]\r\nk=a\x81\x20"
      "b\xFF\r\n");
  const QString value = ReadIni(kA, kK, Path());
  EXPECT_TRUE(value.startsWith(u'a'));
  EXPECT_TRUE(value.contains(u'b'));
}

// What ICU gives for the bytes in one go, as a fresh converter.
QString IcuText(QByteArrayView bytes, bool* valid) {
  // A new stateless decoder for each call, so that an unfinished character in one run cannot
  // affect the next.
  QStringDecoder decoder("Windows-31J", QStringConverter::Flag::Stateless);
  QString text = decoder.decode(bytes);
  *valid = !decoder.hasError();
  return text;
}

// Every character of one or two bytes, the bytes that start none included.
std::vector<QByteArray> Cp932Characters() {
  std::vector<QByteArray> all;
  // The 128 single bytes include lead bytes standing alone, which must be reported as errors just
  // as ICU reports them.
  for (int b = 0x80; b <= 0xFF; ++b) all.push_back(QByteArray(1, static_cast<char>(b)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    // A0 to DF are not lead bytes. The 60 that remain, with 188 trail bytes each, give 11,280
    // pairs, whether assigned or not.
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      all.push_back(QByteArray(pair, 2));
    }
  }
  return all;
}

TEST_F(EncodingTest, EveryCodePage932CharacterDecodesFoldsAndHashesAsIcuHasIt) {
  QByteArray cleanRun;
  for (const QByteArray& bytes : Cp932Characters()) {
    bool icuValid = false;
    const QString icu = IcuText(bytes, &icuValid);
    // Starts as the opposite of the expected answer, so the check fails if Decode leaves the flag
    // unset.
    bool valid = !icuValid;
    EXPECT_EQ(ini::Decode(ini::Encoding::kCp932, bytes, &valid), icu) << bytes.toHex().data();
    EXPECT_EQ(valid, icuValid) << bytes.toHex().data();
    EXPECT_EQ(ini::FoldBytes(ini::Encoding::kCp932, bytes), ini::FoldName(icu))
        << bytes.toHex().data();
    quint32 hash = 0;
    // HashFolded may decline a single character here, in which case there is no hash to compare.
    // When it gives one, it must equal the hash of the folded text.
    if (ini::HashFolded(ini::Encoding::kCp932, bytes, &hash)) {
      EXPECT_EQ(hash, ini::NameHash(ini::FoldName(icu))) << bytes.toHex().data();
    }
    // Collects the valid characters into one long run, which is decoded as a whole further down.
    if (icuValid) cleanRun += bytes;
  }
  // Names of many characters hash as their folded text, whatever the
  // characters' lengths and where the words of the hash end.
  std::vector<QByteArray> clean;
  for (const QByteArray& bytes : Cp932Characters()) {
    bool icuValid = false;
    IcuText(bytes, &icuValid);
    if (icuValid && static_cast<unsigned char>(bytes[0]) >= 0x80) clean.push_back(bytes);
  }
  for (size_t count = 1; count <= 20; ++count) {
    // The step of 997 samples the list instead of trying every start, while the lengths from 1 to
    // 20 move the end of the name across the hash's word boundaries.
    for (size_t from = 0; from + count < clean.size(); from += 997) {
      // Starts with an upper-case and a lower-case ASCII letter, so the names mix one-byte and
      // two-byte characters and need folding.
      QByteArray name = "Ab";
      for (size_t i = from; i < from + count; ++i) name += clean[i];
      bool icuValid = false;
      const QString text = IcuText(name, &icuValid);
      quint32 hash = 0;
      // Names made only of valid characters must get a hash, unlike the single characters above,
      // where it is optional.
      ASSERT_TRUE(ini::HashFolded(ini::Encoding::kCp932, name, &hash)) << name.toHex().data();
      EXPECT_EQ(hash, ini::NameHash(ini::FoldName(text))) << name.toHex().data();
    }
  }
  // Runs decode as ICU decodes them whole, also right after runs that ICU
  // finds errors in.
  const QByteArray runs[] = {cleanRun,        "\x88\x9F\x85\x40\xB1", cleanRun.first(600),
                             "\x88\x9F\x81",  "\xB1\xB2\x80\xDF",     "\x81\x81\x81",
                             cleanRun.last(8)};
  for (const QByteArray& run : runs) {
    bool icuValid = false;
    const QString icu = IcuText(run, &icuValid);
    bool valid = !icuValid;
    EXPECT_EQ(ini::Decode(ini::Encoding::kCp932, run, &valid), icu) << run.left(16).toHex().data();
    EXPECT_EQ(valid, icuValid) << run.left(16).toHex().data();
  }
}

TEST_F(EncodingTest, EveryCodePointOfAUtf8NameFoldsAndHashesAsItsText) {
  for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    // Surrogates are not characters on their own and have no valid UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const QString text = QString::fromUcs4(&cp, 1);
    const QByteArray bytes = text.toUtf8();
    // ASSERT stops at the first mismatch; a fault in folding could otherwise report over a million
    // failures.
    ASSERT_EQ(ini::FoldBytes(ini::Encoding::kUtf8, bytes), ini::FoldName(text))
        << std::hex << static_cast<unsigned>(cp);
    quint32 hash = 0;
    ASSERT_TRUE(ini::HashFolded(ini::Encoding::kUtf8, bytes, &hash));
    ASSERT_EQ(hash, ini::NameHash(ini::FoldName(text))) << std::hex << static_cast<unsigned>(cp);
  }
  // Bytes that are not UTF-8 fold as the replacement characters they read as.
  for (const QByteArray& bytes : {QByteArray("a\xC0\xAF"), QByteArray("\xED\xA0\x80"),
                                  QByteArray("\xF4\x90\x80\x80"), QByteArray("\xE3\x81")}) {
    // The inputs are an overlong form, an encoded surrogate, a value just past 10FFFF and a
    // character cut short. Folding the bytes must match decoding them first.
    EXPECT_EQ(ini::FoldBytes(ini::Encoding::kUtf8, bytes),
              ini::FoldName(ini::Decode(ini::Encoding::kUtf8, bytes)));
  }
}

// What input methods type for six characters, and what code page 932
// stores for them.
struct JisFormCase {
  char16_t typed;
  // Written out as bytes, so the expected result does not rest on the conversion being tested.
  const char* stored;
};

TEST_F(EncodingTest, JisFormsFromInputMethodsKeepTheFileInCodePage932) {
  const JisFormCase cases[] = {{u'\u301C', "\x81\x60"}, {u'\u2016', "\x81\x61"},
                               {u'\u2212', "\x81\x7C"}, {u'\u00A2', "\x81\x91"},
                               {u'\u00A3', "\x81\x92"}, {u'\u00AC', "\x81\xCA"}};
  for (const JisFormCase& c : cases) {
    const QString typed = QStringLiteral("から") + QChar(c.typed) + QStringLiteral("まで");
    Put("[Gp1]\r\nGpName=x\r\n");
    const IniResult result =
        WriteIni(QStringLiteral("Gp1"), QStringLiteral("GpName"), typed, Path());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // The text around the character is still in code page 932, which shows that the file did not
    // turn to UTF-8.
    EXPECT_EQ(Bytes(), "[Gp1]\r\nGpName=" + Cp932(QStringLiteral("から")) + c.stored +
                           Cp932(QStringLiteral("まで")) + "\r\n")
        << std::hex << int(c.typed);
    // A name typed either way is the one name in the file.
    const QString key = QStringLiteral("k") + QChar(c.typed);
    ASSERT_TRUE(WriteIni(kA, key, QStringLiteral("1"), Path()).ok);
    ASSERT_TRUE(WriteIni(kA, key, QStringLiteral("2"), Path()).ok);
    EXPECT_EQ(ReadIni(kA, key, Path()), QStringLiteral("2"));
    // All six stored forms begin with 81, so this counts the lines of the key. A count of two
    // would mean that the second write did not find the first one's key and added another.
    EXPECT_EQ(Bytes().count("\r\nk\x81"), 1) << std::hex << int(c.typed);
  }
}

// The file as a Windows editor saves it as "Unicode".
QByteArray Utf16(const QString& text, bool little) {
  // The byte order mark tells the reader which order follows: FF FE for little-endian, FE FF for
  // big-endian.
  QByteArray bytes = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
  // Goes through UTF-16 units, so 😀 becomes two units and four bytes. 表, which is U+8868, becomes
  // 68 88 in little-endian and 88 68 in big-endian.
  for (QChar c : text) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    bytes += little ? low : high;
    bytes += little ? high : low;
  }
  return bytes;
}

TEST_F(EncodingTest, Utf16FilesAreReadAndWrittenAsUtf16) {
  for (const bool little : {true, false}) {
    // The [Gp1] line ends with a bare line feed on purpose: rewriting must leave the ends of
    // existing lines alone.
    const QString before =
        QStringLiteral("; メモ\r\n[Gp1]\nGpName=表 ソ\r\nIconNo=1\r\n\r\n[A]\r\nk=😀\r\n");
    Put(Utf16(before, little));
    EXPECT_EQ(ReadIni(QStringLiteral("gp1"), QStringLiteral("gpname"), Path()),
              QStringLiteral("表 ソ"));
    EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("😀"));
    ASSERT_TRUE(
        WriteIni(QStringLiteral("Gp1"), QStringLiteral("IconNo"), QStringLiteral("2"), Path()).ok);
    ASSERT_TRUE(
        WriteIni(QStringLiteral("Settei"), QStringLiteral("UpDown"), QStringLiteral("T"), Path())
            .ok);
    ASSERT_TRUE(WriteIni(kA, QStringLiteral("é"), QStringLiteral("〜"), Path()).ok);
    // IconNo is replaced in place, é is added at the end of [A] and [Settei] at the end of the
    // file. 〜 stays U+301C here, since UTF-16 can hold it unchanged.
    EXPECT_EQ(Bytes(),
              Utf16(QStringLiteral("; メモ\r\n[Gp1]\nGpName=表 ソ\r\nIconNo=2\r\n\r\n[A]\r\n"
                                   "k=😀\r\né=〜\r\n[Settei]\r\nUpDown=T\r\n"),
                    little))
        << (little ? "little-endian" : "big-endian");
    ASSERT_TRUE(DeleteIniSection(QStringLiteral("Gp1"), Path()).ok);
    // The empty line after IconNo goes with the section, so [A] comes right after the opening
    // comment.
    EXPECT_TRUE(Bytes().startsWith(Utf16(QStringLiteral("; メモ\r\n[A]"), little)));
  }
}

TEST_F(EncodingTest, Utf16FileThatIsNotValidIsReadButNeverRewritten) {
  // Half of a surrogate pair, sitting in a different key from the one read and written.
  const QByteArray lone =
      Utf16(QStringLiteral("[A]\r\nk=1\r\nj=") + QChar(0xD800) + QStringLiteral("\r\n"), true);
  // One byte past the last full unit, so the length after the mark is odd.
  const QByteArray odd = Utf16(QStringLiteral("[A]\r\nk=1\r\n"), true) + "x";
  for (const QByteArray& bytes : {lone, odd}) {
    Put(bytes);
    EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("1"));
    const IniResult result = WriteIni(kA, kK, QStringLiteral("2"), Path());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("UTF-16"))) << result.reason.toStdString();
    // The refusal comes before anything is written, so the damaged part stays exactly as it was
    // found.
    EXPECT_EQ(Bytes(), bytes);
  }
}

}  // namespace
}  // namespace qx::testing
