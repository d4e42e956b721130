// Code page 932 files, and the turn to UTF-8 when a text does not fit.
#include "profile_fixture.h"

namespace qx::testing {
namespace {

using EncodingTest = ProfileTest;

const QString kA = QStringLiteral("A");
const QString kK = QStringLiteral("k");
const QByteArray kBom("\xEF\xBB\xBF");

TEST_F(EncodingTest, JapaneseIsStoredAsCodePage932) {
  const QString value = QStringLiteral("表ソ～－∥ﾎﾟﾘﾈｯｸｽﾀｰﾙ\\~");
  ASSERT_TRUE(WriteIni(QStringLiteral("グループ"), QStringLiteral("名前"), value, Path()).ok);
  EXPECT_EQ(Bytes(), QByteArray("[\x83O\x83\x8B\x81[\x83v]\r\n\x96\xBC\x91O="
                                "\x95\\\x83\\\x81`\x81|\x81"
                                "a\xCE\xDF\xD8\xC8\xAF\xB8\xBD\xC0\xB0\xD9\\~\r\n"));
  EXPECT_EQ(ReadIni(QStringLiteral("グループ"), QStringLiteral("名前"), Path()), value);
}

TEST_F(EncodingTest, ControlCodesKeepTheirBytes) {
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
  Put(QByteArray("[Gp1]\r\nGpName=\x95\\\r\n;bad \x81\x20\xFF\r\nk=1") + QByteArray("\r\n"));
  const IniResult result = WriteIni(kA, kK, QStringLiteral("café 𠮷😀"), Path());
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(Bytes(), kBom + "[Gp1]\r\nGpName=" + QStringLiteral("表").toUtf8() +
                         "\r\n;bad \x81\x20\xFF\r\nk=1\r\n[A]\r\nk=" +
                         QStringLiteral("café 𠮷😀").toUtf8() + "\r\n");
  EXPECT_EQ(ReadIni(QStringLiteral("Gp1"), QStringLiteral("GpName"), Path()), QStringLiteral("表"));
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("café 𠮷😀"));
}

TEST_F(EncodingTest, NamesOutsideCodePage932AreKeptToo) {
  ASSERT_TRUE(WriteIni(QStringLiteral("Gé"), QStringLiteral("😀"), QStringLiteral("x"), Path()).ok);
  EXPECT_EQ(ReadIni(QStringLiteral("GÉ"), QStringLiteral("😀"), Path()), QStringLiteral("x"));
  EXPECT_TRUE(Bytes().startsWith(kBom));
}

TEST_F(EncodingTest, Utf8FileStaysUtf8) {
  Put(kBom + "[A]\r\nk=" + QStringLiteral("é").toUtf8() + "\r\n");
  EXPECT_EQ(ReadIni(kA, kK, Path()), QStringLiteral("é"));
  ASSERT_TRUE(WriteIni(kA, QStringLiteral("j"), QStringLiteral("表"), Path()).ok);
  EXPECT_EQ(Bytes(), kBom + "[A]\r\nk=" + QStringLiteral("é").toUtf8() +
                         "\r\nj=" + QStringLiteral("表").toUtf8() + "\r\n");
}

TEST_F(EncodingTest, Utf8CutNeverSplitsACharacter) {
  Put(kBom + "[A]\r\nk=" + QString(3000, u'é').toUtf8() + "\r\n");
  EXPECT_EQ(ReadIni(kA, kK, Path()), QString(2047, u'é'));
}

TEST_F(EncodingTest, InvalidBytesReadAsReplacementsWithoutHarm) {
  Put("[A]\r\nk=a\x81\x20"
      "b\xFF\r\n");
  const QString value = ReadIni(kA, kK, Path());
  EXPECT_TRUE(value.startsWith(u'a'));
  EXPECT_TRUE(value.contains(u'b'));
}

}  // namespace
}  // namespace qx::testing
