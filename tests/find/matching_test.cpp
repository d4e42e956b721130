// Finding apps and groups of the profile by typed text: kana, romaji,
// widths and case, and the order of the matches.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "find/find_index.h"
#include "find/fold_text.h"
#include "minilauncher/minilauncher_fixture.h"
#include "support/test_platform.h"

namespace qx::test {
namespace {

QByteArray Profile() {
  return IniBytes({"[Gp1]",
                   "GpName=ツール",
                   "AppName1=メモ帳",
                   "ExeName1=/apps/memo",
                   "AppName2=ﾒﾓﾘ監視",
                   "ExeName2=/apps/memory",
                   "AppName3=Firefox",
                   "ExeName3=/apps/firefox",
                   "AppName4=ＬｉｂｒｅＯｆｆｉｃｅ Writer",
                   "ExeName4=/apps/lo",
                   "AppName5=秀丸エディタ",
                   "AppName6=Calculator",
                   "AppName7=Open Office Viewer",
                   "AppName8=Office Suite",
                   "[Gp35]",
                   "GpName=ゲーム",
                   "AppName1=テトリス",
                   "ExeName3=/apps/untitled",
                   "AppName12=ぷよぷよ",
                   "ExeName12=/apps/puyo",
                   "[Gp35]",
                   "AppName2=二度目の節",
                   "[gp2]",
                   "GpName=小文字の節",
                   "AppName01=零の付く番号",
                   "[GpTool]",
                   "AppName1=メモ帳",
                   "ExeName1=Notepad.exe"});
}

class MatchingTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(test.GpIni(), Profile()); }
  FindIndex Index(const std::vector<StartCount>& counts = {}) {
    IniResult result;
    FindIndex index = FindIndex::Build(test.GpIni(), counts, &result);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return index;
  }
  // "title@place" of each match.
  static QStringList Found(const FindIndex& index, const QString& typed, int limit = 10) {
    QStringList found;
    for (const FindEntry* entry : index.Matches(typed, limit)) {
      found << entry->title + "@" + PlaceText(*entry);
    }
    return found;
  }
  TestPlatform test;
};

TEST_F(MatchingTest, KanaRomajiWidthAndCaseFindTheSameTitles) {
  const FindIndex index = Index();
  const QStringList memo = {"メモ帳@ページ1 ・ ツール", "ﾒﾓﾘ監視@ページ1 ・ ツール",
                            "メモ帳@95標準ﾂｰﾙ"};
  struct Case {
    const char* typed;
    QStringList found;
  };
  const Case cases[] = {
      {"メモ", memo},
      {"めも", memo},      // hiragana for katakana
      {"ﾒﾓ", memo},        // half-width katakana
      {"memo", memo},      // romaji before conversion
      {"MEMO", memo},      // any case
      {"ｍｅｍｏ", memo},  // full-width Latin
      {"mem", memo},       // the last syllable not typed to its vowel
      {"  めも ", memo},   // blanks round it
      {"fire", {"Firefox@ページ1 ・ ツール"}},
      {"ＦＩＲＥＦＯＸ", {"Firefox@ページ1 ・ ツール"}},
      {"writer", {"ＬｉｂｒｅＯｆｆｉｃｅ Writer@ページ1 ・ ツール"}},
      {"libreoffice", {"ＬｉｂｒｅＯｆｆｉｃｅ Writer@ページ1 ・ ツール"}},
      {"エディタ", {"秀丸エディタ@ページ1 ・ ツール"}},
      {"ｴﾃﾞｨﾀ", {"秀丸エディタ@ページ1 ・ ツール"}},
      {"tetorisu", {"テトリス@ページ2 ・ ゲーム"}},
      {"ぷよ", {"ぷよぷよ@ページ2 ・ ゲーム"}},    // app 12, beyond the first five
      {"ge-mu", {"ゲーム@ページ2"}},               // a group by its name
      {"calc", {"Calculator@ページ1 ・ ツール"}},  // no "ka" of romaji from "calc"
      {"小文字", {"小文字の節@ページ1"}},          // [gp2] is group 2
      {"二度目", {}},                              // the second [Gp35] is never read
      {"零", {}},                                  // AppName01 is no app number
      {"xyz", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found(index, QString::fromUtf8(c.typed)), c.found) << c.typed;
  }
}

TEST_F(MatchingTest, BeginningsBeforeWordsBeforeInsidesAndStartedAppsFirst) {
  EXPECT_EQ(Found(Index(), "office"),
            (QStringList{"Office Suite@ページ1 ・ ツール", "Open Office Viewer@ページ1 ・ ツール",
                         "ＬｉｂｒｅＯｆｆｉｃｅ Writer@ページ1 ・ ツール"}));
  // Started apps come first within their kind of match, the one started
  // most first, then the one started last.
  const FindIndex started = Index({{"/apps/memory", 3, 100},
                                   {"Notepad.exe", 1, 200},
                                   {"/apps/lo", 9, 50},
                                   {"/apps/firefox", 1, 300}});
  EXPECT_EQ(Found(started, "memo"), (QStringList{"ﾒﾓﾘ監視@ページ1 ・ ツール", "メモ帳@95標準ﾂｰﾙ",
                                                 "メモ帳@ページ1 ・ ツール"}));
  EXPECT_EQ(Found(started, "office").front(), "Office Suite@ページ1 ・ ツール");
  // Nothing typed: the started apps, most started first.
  EXPECT_EQ(Found(started, ""), (QStringList{"ＬｉｂｒｅＯｆｆｉｃｅ Writer@ページ1 ・ ツール",
                                             "ﾒﾓﾘ監視@ページ1 ・ ツール",
                                             "Firefox@ページ1 ・ ツール", "メモ帳@95標準ﾂｰﾙ"}));
  EXPECT_EQ(Found(started, "memo", 2).size(), 2);
}

TEST_F(MatchingTest, AnEntryCarriesWhatStartingOrOpeningItNeeds) {
  const FindIndex index = Index();
  const std::vector<const FindEntry*> puyo = index.Matches("puyo", 10);
  ASSERT_EQ(puyo.size(), 1u);
  EXPECT_EQ(puyo[0]->kind, FindEntry::Kind::App);
  EXPECT_EQ(puyo[0]->groupKey, "35");
  EXPECT_EQ(puyo[0]->page, 2);
  EXPECT_EQ(puyo[0]->slot, 5);
  EXPECT_EQ(puyo[0]->appNumber, 12);
  EXPECT_EQ(puyo[0]->executable, "/apps/puyo");
  const std::vector<const FindEntry*> tools = index.Matches("めも帳", 10);
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[1]->groupKey, "Tool");
  EXPECT_EQ(tools[1]->slot, 32);
  const std::vector<const FindEntry*> group = index.Matches("ゲーム", 10);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0]->kind, FindEntry::Kind::Group);
  EXPECT_EQ(group[0]->appNumber, 0);
}

TEST_F(MatchingTest, AProfileThatCannotBeReadIsToldAndFindsNothing) {
  // A folder where the file should be: it exists and cannot be read, for root too.
  QFile::remove(test.GpIni());
  ASSERT_TRUE(QDir().mkdir(test.GpIni()));
  IniResult result;
  const FindIndex index = FindIndex::Build(test.GpIni(), {}, &result);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.contains("を読めません")) << result.error.toStdString();
  EXPECT_TRUE(index.Entries().empty());
}

}  // namespace
}  // namespace qx::test
