/*
 * Drops files and folders on the rows of a mini launcher and checks the profile keys, icons and
 * messages that result. A drop takes one of two routes: a drag from the filer carries just the
 * name of its list, and the path comes from the filer's selection and gDragFromDir, while a drag
 * from another program carries file URLs. DropTest offers a helper for each and reads the stored
 * title, executable and folder back as one AppRecord. Files have to exist before OpenBoth so that
 * the filer lists them, and the selection must be set before the drop.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPoint>
#include <QUrl>
#include <cstdio>

#include "filer/frm_filer.h"
#include "minilauncher/minilauncher_fixture.h"
#include "platform/qt/qt_lists.h"
#include "profile/ini_store.h"

namespace qx::test {
namespace {

// A key missing from the profile reads as an empty string, so AppRecord{} stands for a row with
// nothing stored.
struct AppRecord {
  QString title, executable, folder;
  bool operator==(const AppRecord&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and prints the three texts when a comparison
// fails.
void PrintTo(const AppRecord& r, std::ostream* out) {
  *out << "{" << r.title.toStdString() << " | " << r.executable.toStdString() << " | "
       << r.folder.toStdString() << "}";
}

// A mini launcher of group 1 beside a filer open on a folder of the test's own.
class DropTest : public MiniLauncherTest {
 protected:
  void SetUp() override {
    MiniLauncherTest::SetUp();
    folder = QDir::cleanPath(files.path());
    previous = QDir::currentPath();
    // The filer is opened without a path, so the current folder decides what it lists. It belongs
    // to the whole process, which is why TearDown puts the previous one back, before the temporary
    // folder is removed.
    QDir::setCurrent(folder);
  }
  void TearDown() override { QDir::setCurrent(previous); }

  // The content is a mere placeholder. Tests of desktop entries write over it through the path
  // returned.
  QString Make(const QString& name) {
    WriteFileBytes(folder + "/" + name, "x");
    return folder + "/" + name;
  }
  void OpenBoth(const QByteArray& gpIni = {}, const QString& tool = "1") {
    filer = std::make_unique<FrmFiler>(*platform, test.state);
    filer->Open();
    // The pattern has to let through names without a dot too, such as README.
    filer->Combo1->SetText("*.*");
    Open(tool, 1, gpIni);
  }
  // Drops what the filer's file list has selected (a drag from File1 sets
  // gDragFromDir to 0 when it begins).
  bool DropFromFileList(const QString& name, int row) {
    const qsizetype index = ListedFiles().indexOf(name);
    // An empty name leaves the list as OpenBoth made it, with no file selected.
    if (!name.isEmpty()) filer->File1->SetListIndex(static_cast<int>(index));
    test.state.gDragFromDir = 0;
    QMimeData data;
    data.setData(kListSourceFormat, "File1");
    return Drop(Window(), 9, RowY(row), data);
  }
  bool DropUrls(const QList<QUrl>& urls, int row) {
    QMimeData data;
    data.setUrls(urls);
    return Drop(Window(), 9, RowY(row), data);
  }
  QStringList ListedFiles() const {
    QStringList names;
    for (int i = 0; i < filer->File1->ListCount(); ++i) names << filer->File1->List(i);
    return names;
  }
  AppRecord Stored(int k, const QString& section = "Gp1") const {
    const QString n = QString::number(k);
    return {ReadIni(section, "AppName" + n, test.GpIni()),
            ReadIni(section, "ExeName" + n, test.GpIni()),
            ReadIni(section, "WorkDir" + n, test.GpIni())};
  }

  // Declared before filer: members are destroyed in reverse order, so the folder outlasts the
  // filer that shows it.
  QTemporaryDir files;
  QString folder;
  QString previous;
  std::unique_ptr<FrmFiler> filer;
};

TEST_F(DropTest, AFileFromTheFileListBecomesTheAppOfTheRowAndShowsItsIcon) {
  const QString notepad = Make("NOTEPAD.EXE");
  test.fakeIcons.iconsByFileAndIndex[{notepad, 0}] = SolidIcon(kRed);
  OpenBoth();
  EXPECT_TRUE(DropFromFileList("NOTEPAD.EXE", 1));
  EXPECT_EQ(Stored(1), (AppRecord{"NOTEPAD", notepad, folder}));
  EXPECT_TRUE(IconBoxIs(1, kRed));
  EXPECT_EQ(test.state.gAppNames[1], "NOTEPAD");
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(DropTest, TitlesAreTheNameBeforeItsFirstDot) {
  // The first dot counts, not the last: my.setup.exe gives my and not my.setup. In .profile it is
  // the first character, so the title is empty, yet executable and folder are still stored.
  const struct {
    const char* name;
    const char* title;
  } cases[] = {{"my.setup.exe", "my"}, {".profile", ""}, {"README", "README"}};
  int row = 1;
  for (const auto& c : cases) Make(c.name);
  OpenBoth();
  for (const auto& c : cases) {
    DropFromFileList(c.name, row);
    EXPECT_EQ(Stored(row), (AppRecord{c.title, folder + "/" + c.name, folder})) << c.name;
    ++row;
  }
}

// As the file chooser and drops from other programs have it; the filer's
// list still shows the file names.
TEST_F(DropTest, ADesktopEntryFromTheFileListIsTitledByItsJapaneseNameElseItsName) {
  WriteFileBytes(Make("display-im6.q16.desktop"),
                 "[Desktop Entry]\nType=Application\nName=ImageMagick\n"
                 "Name[ja]=イメージマジック\nExec=true\n");
  WriteFileBytes(Make("foot.desktop"), "[Desktop Entry]\nType=Application\nName=Foot\nExec=true\n");
  OpenBoth();
  // The list must go on showing file names, since the path of the drop is built from the selected
  // one. Only the title comes from inside the entry.
  EXPECT_TRUE(ListedFiles().contains("display-im6.q16.desktop"));
  DropFromFileList("display-im6.q16.desktop", 1);
  DropFromFileList("foot.desktop", 2);
  EXPECT_EQ(Stored(1).title, "イメージマジック");
  EXPECT_EQ(Stored(2).title, "Foot");
}

TEST_F(DropTest, AFolderFromTheFolderListIsTitleExecutableAndFolder) {
  QDir(folder).mkdir("Desktop");
  OpenBoth();
  filer->Dir1->SetPath(folder + "/Desktop", nullptr);
  // Marks the folder list as the source of the drag; with 0 the drop would take the selection of
  // File1.
  test.state.gDragFromDir = 1;
  QMimeData data;
  data.setData(kListSourceFormat, "Dir1");
  Drop(Window(), 9, RowY(2), data);
  const QString path = folder + "/Desktop";
  EXPECT_EQ(Stored(2), (AppRecord{path, path, path}));
}

TEST_F(DropTest, ARowWithATitleIsOverwrittenOnlyAfterYes) {
  Make("new.exe");
  // Row 2 has an executable but no title. The title alone decides whether a row counts as taken.
  OpenBoth(IniBytes({"[Gp1]", "AppName1=old", "ExeName1=/bin/old", "ExeName2=/bin/untitled"}));
  test.dialogs.answers = {kAnswerNo};
  DropFromFileList("new.exe", 1);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "既に登録されてますが\n上書きしますか？");
  EXPECT_EQ(test.dialogs.messages[0].style, kMbYesNoQuestion);
  EXPECT_EQ(Stored(1), (AppRecord{"old", "/bin/old", ""}));

  test.dialogs.answers = {kAnswerYes};
  DropFromFileList("new.exe", 1);
  EXPECT_EQ(Stored(1), (AppRecord{"new", folder + "/new.exe", folder}));

  // A row without a title is taken without asking.
  DropFromFileList("new.exe", 2);
  // Still just the two questions about row 1.
  EXPECT_EQ(test.dialogs.messages.size(), 2u);
  EXPECT_EQ(Stored(2), (AppRecord{"new", folder + "/new.exe", folder}));
}

TEST_F(DropTest, NoSelectedFileStoresNothingEvenAfterYes) {
  Make("a.exe");
  OpenBoth(IniBytes({"[Gp1]", "AppName1=old", "ExeName1=/bin/old"}));
  test.dialogs.answers = {kAnswerYes};
  DropFromFileList("", 1);
  // The question comes before the selection is looked at, and finding none afterwards ends the
  // drop without a second message.
  EXPECT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(Stored(1), (AppRecord{"old", "/bin/old", ""}));
}

TEST_F(DropTest, TheHeadAndTheStandardToolsTakeNothing) {
  Make("a.exe");
  OpenBoth();
  filer->File1->SetListIndex(0);
  test.state.gDragFromDir = 0;
  QMimeData data;
  data.setData(kListSourceFormat, "File1");
  for (const QPoint at : {QPoint(9, 4), QPoint(5, 14), QPoint(14, 14)}) {
    Drop(Window(), at.x(), at.y(), data);
  }
  EXPECT_TRUE(FileBytes(test.GpIni()).isEmpty());
  EXPECT_TRUE(test.dialogs.messages.empty());
  EXPECT_TRUE(app->IsLoaded());

  app->Unload();
  Open("Tool", 31);
  // The selection in File1 and gDragFromDir still hold from above, so the drag itself is valid and
  // it is the tool column that refuses it.
  Drop(Window(), 9, RowY(1), data);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "95標準ﾂｰﾙは\n設定できません");
  EXPECT_EQ(test.dialogs.messages[0].title, "QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");
  EXPECT_TRUE(FileBytes(test.GpIni()).isEmpty());
}

TEST_F(DropTest, AFileOrFolderFromAnotherProgramRegistersAsFromTheFiler) {
  // Two dots, to show that this route cuts the title at the first one as well: tool, not tool.v2.
  const QString tool = Make("tool.v2.sh");
  QDir(folder).mkdir("Music");
  const QString entry = Make("editor.desktop");
  WriteFileBytes(entry,
                 "[Desktop Entry]\nType=Application\nName=Editor\nName[ja]=エディタ\nExec=true\n");
  Open("1", 1);
  EXPECT_TRUE(DropUrls({QUrl::fromLocalFile(tool)}, 1));
  // The slash at the end must not reach the profile, where all three keys hold the path without
  // it.
  DropUrls({QUrl::fromLocalFile(folder + "/Music/")}, 2);
  DropUrls({QUrl::fromLocalFile(entry)}, 3);
  EXPECT_EQ(Stored(1), (AppRecord{"tool", tool, folder}));
  EXPECT_EQ(Stored(2), (AppRecord{folder + "/Music", folder + "/Music", folder + "/Music"}));
  EXPECT_EQ(Stored(3), (AppRecord{"エディタ", entry, folder}));
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(DropTest, WhatIsNoSingleLocalFileIsRefusedAndNothingStored) {
  const QString a = Make("a.exe");
  const QString b = Make("b.exe");
  Open("1", 1);
  // An address that is not local, two files at once, and a local path with nothing there. Each
  // gives one message and leaves the profile empty.
  const QList<QList<QUrl>> refused = {
      {QUrl("https://example.org/a.exe")},
      {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)},
      {QUrl::fromLocalFile(folder + "/gone.exe")},
  };
  for (const QList<QUrl>& urls : refused) DropUrls(urls, 1);
  ASSERT_EQ(test.dialogs.messages.size(), refused.size());
  for (const ShownMessage& shown : test.dialogs.messages) {
    EXPECT_EQ(shown.style, kMbStop);
    EXPECT_TRUE(shown.text.contains("ﾌｧｲﾙかﾌｫﾙﾀﾞ1つだけ"));
  }
  EXPECT_TRUE(FileBytes(test.GpIni()).isEmpty());
}

TEST_F(DropTest, OddNamesAreStoredAndStartedLiterally) {
  // Quotes, a command substitution, a semicolon and backticks would all mean something to a shell.
  // The name has to come back from the profile and reach the start unchanged.
  const QString odd = Make("it's \"$(rm -rf x)\"; `b`.exe");
  // The first character lies beyond 16 bits, so a QString holds it as two units, which must not be
  // separated or lost.
  const QString wide = Make("𠮷野家.exe");
  Open("1", 1);
  DropUrls({QUrl::fromLocalFile(odd)}, 1);
  DropUrls({QUrl::fromLocalFile(wide)}, 2);
  EXPECT_EQ(Stored(1).executable, odd);
  EXPECT_EQ(Stored(2), (AppRecord{"𠮷野家", wide, folder}));

  // Shift keeps the column open after the start.
  ClickRow(1, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_FALSE(test.shell.calls.empty());
  EXPECT_EQ(test.shell.calls.back().what, "open");
  EXPECT_EQ(test.shell.calls.back().target, odd);
}

TEST_F(DropTest, ANameWithALineBreakIsRefusedAsNoProfileLineHoldsIt) {
  const QString broken = Make("two\nlines.exe");
  OpenBoth();
  // Tried by both routes, one row each, as each must refuse the name.
  DropUrls({QUrl::fromLocalFile(broken)}, 1);
  DropFromFileList("two\nlines.exe", 2);
  ASSERT_EQ(test.dialogs.messages.size(), 2u);
  EXPECT_EQ(test.dialogs.messages[0].text, "改行を含む名前は\n登録できません");
  EXPECT_TRUE(FileBytes(test.GpIni()).isEmpty());
  EXPECT_TRUE(IconBoxIs(1, kFaceGrey));
}

// The title a desktop entry shows can hold a line break, which no profile
// line takes: the entry is refused whole, none of its three keys stored.
TEST_F(DropTest, AnEntryWhoseTitleTheProfileRefusesStoresNothingOfIt) {
  const QString entry = Make("two.desktop");
  // The file holds a backslash and an n, which a desktop entry reads as a line break. The file
  // name itself is harmless, so the refusal comes from the title alone.
  WriteFileBytes(entry, "[Desktop Entry]\nType=Application\nName=Two\\nLines\nExec=true\n");
  Open("1", 1);
  DropUrls({QUrl::fromLocalFile(entry)}, 2);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("値に改行や NUL 文字は使えません"));
  EXPECT_EQ(Stored(2), AppRecord{});
  // Looks at the raw bytes too, so that an executable written before the title was refused would
  // be noticed.
  EXPECT_FALSE(FileBytes(test.GpIni()).contains("ExeName2"));
}

// The question can stay open while the file goes: はい then stores nothing.
TEST_F(DropTest, AFileDeletedWhileTheQuestionIsOpenIsNotStored) {
  const QString gone = Make("gone.exe");
  const QByteArray before = IniBytes({"[Gp1]", "AppName1=old", "ExeName1=/bin/old"});
  OpenBoth(before);
  // Round 0 drops from the filer's list and round 1 by URL. The file is written anew each time
  // because the round before removed it.
  for (int from = 0; from < 2; ++from) {
    WriteFileBytes(gone, "x");
    test.dialogs.messages.clear();
    test.dialogs.answers = {kAnswerYes};
    // Runs while the question is being shown, so the file is gone by the time the answer はい comes
    // back. The path therefore has to be checked again after the answer.
    test.dialogs.onMessage = [&](const ShownMessage& shown) {
      if (shown.style == kMbYesNoQuestion) QFile::remove(gone);
    };
    if (from == 0) {
      DropFromFileList("gone.exe", 1);
    } else {
      DropUrls({QUrl::fromLocalFile(gone)}, 1);
    }
    // The handler refers to local variables of this test and must not outlive them.
    test.dialogs.onMessage = nullptr;
    ASSERT_EQ(test.dialogs.messages.size(), 2u) << from;
    EXPECT_EQ(test.dialogs.messages[1].text, "ﾌｧｲﾙかﾌｫﾙﾀﾞがなくなったため\n登録できません");
    // The old entry is still there, so the second round meets a titled row and asks again.
    EXPECT_EQ(FileBytes(test.GpIni()), before);
  }
}

// Only the filer's own lists make drags of their type; another program's
// drag that carries it is not taken, the filer open or not.
TEST_F(DropTest, AListDragFromElsewhereIsRefused) {
  // The filers of earlier tests are gone once their windows are deleted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Open("1", 1);
  QMimeData data;
  data.setData(kListSourceFormat, "File1");
  // The data looks just like a real drag of File1. It is turned down as a drop, without a message.
  EXPECT_FALSE(Drop(Window(), 9, RowY(1), data));
  EXPECT_TRUE(test.dialogs.messages.empty());
}

// A name that is not UTF-8 has no text that a profile line could hold.
TEST_F(DropTest, ANameThatIsNoTextIsToldAsSuch) {
  // The byte FF occurs nowhere in valid UTF-8. The path is put together as bytes and made with
  // fopen, since a QString could not carry that byte to the file system.
  const QByteArray name = QFile::encodeName(folder) + "/bad\xFFname.exe";
  FILE* made = std::fopen(name.constData(), "w");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  Open("1", 1);
  // Percent-encoding turns the byte into %FF and keeps the slashes. The result is plain ASCII, so
  // fromLatin1 loses nothing; QUrl::fromLocalFile would need the name as a QString first.
  DropUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(name.toPercentEncoding("/")))}, 1);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text,
            "ﾌｧｲﾙ名に文字として読めない部分があり\n設定ﾌｧｲﾙに保存できません");
  EXPECT_TRUE(FileBytes(test.GpIni()).isEmpty());
}

}  // namespace
}  // namespace qx::test
