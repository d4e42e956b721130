/*
 * Opens the filer on a temporary folder and works it through mouse and key events sent to its
 * child widgets, or directly through its controls. The outcome is read from the lists, the state
 * shared with the bar, and the shell calls and messages that the test platform records. Files are
 * made before the filer opens, so the first listing has them; one test adds a file later to see
 * the list follow. Answers of the shell are set just before the double-click that is to receive
 * them.
 */
#include <QApplication>
#include <QLineEdit>

#include "bar/frm_gp.h"
#include "filer/filer_fixture.h"

namespace qx::test {
namespace {

class FilerListsTest : public FilerTest {
 protected:
  // The names differ in case, in having a dot and in starting with one; run.sh is a program only
  // through its execute permission.
  void SetUp() override {
    MakeFile(Path("Setup.EXE"));
    MakeFile(Path("tool.exe"));
    MakeFile(Path("run.sh"), true);
    MakeFile(Path("editor.desktop"));
    MakeFile(Path("notes.txt"));
    MakeFile(Path("README"));
    MakeFile(Path(".hidden"));
    QDir(files.path()).mkdir("sub");
    MakeFile(Path("sub/inner.txt"));
  }
};

TEST_F(FilerListsTest, OpensOnTheCurrentFolderWithProgramsOnly) {
  OpenFiler();
  EXPECT_EQ(filer->Window().Caption(), "登録・起動用ファイラー");
  EXPECT_TRUE(filer->Window().IsVisible());
  EXPECT_EQ(filer->Combo1->Text(), "*.EXE");
  EXPECT_EQ(filer->Dir1->Path(), files.path());
  EXPECT_EQ(filer->File1->Path(), files.path());
  // "*.EXE" matches in either case and also brings in executable files and .desktop entries. The
  // order ignores case, so run.sh comes before Setup.EXE.
  EXPECT_EQ(Listed(), (QStringList{"editor.desktop", "run.sh", "Setup.EXE", "tool.exe"}));
  EXPECT_EQ(filer->Drive1->Drives().value(0), "/");
}

TEST_F(FilerListsTest, PatternBoxFiltersAtEveryKeystroke) {
  OpenFiler();
  PatternBox()->setCurrentIndex(1);  // "*.*" chosen from the list
  // "*.*" takes names without a dot as well, such as README, and hidden files.
  EXPECT_EQ(Listed(), (QStringList{".hidden", "editor.desktop", "notes.txt", "README", "run.sh",
                                   "Setup.EXE", "tool.exe"}));

  QLineEdit* edit = PatternBox()->lineEdit();
  // With the old pattern selected, the first key replaces it instead of adding to it.
  edit->selectAll();
  const struct {
    char key;
    QStringList listed;
  } steps[] = {
      {'*',
       {".hidden", "editor.desktop", "notes.txt", "README", "run.sh", "Setup.EXE", "tool.exe"}},
      {'.', {}},
      {'T', {}},
      {'x', {}},
      {'t', {"notes.txt"}},
  };
  for (const auto& step : steps) {
    QTest::keyClick(edit, step.key);
    // The list is read after each key, without Enter. "*.Txt" finds notes.txt although the case
    // differs, and run.sh stays out of "*.T": programs are added for "*.EXE" but not for these
    // patterns.
    EXPECT_EQ(Listed(), step.listed) << "after " << step.key;
  }
}

TEST_F(FilerListsTest, OpeningAFolderMovesTheFileListAndAChangedFolderRefreshes) {
  OpenFiler();
  PatternBox()->setCurrentIndex(1);
  // Item views receive the mouse on their viewport, and the entry positions are in its
  // coordinates.
  DoubleClick(FolderList()->viewport(), FolderEntryAt(Path("sub")));
  EXPECT_EQ(filer->Dir1->Path(), Path("sub"));
  EXPECT_EQ(filer->File1->Path(), Path("sub"));
  EXPECT_EQ(Listed(), QStringList{"inner.txt"});
  // Negative indexes climb from the open folder: -1 is the folder itself, -2 its parent.
  EXPECT_EQ(filer->Dir1->List(-1), Path("sub"));
  EXPECT_EQ(filer->Dir1->List(-2), files.path());

  MakeFile(Path("sub/added.txt"));
  // News of the change comes through the event loop, so the comparison is retried while events
  // run.
  QTRY_COMPARE(Listed(), (QStringList{"added.txt", "inner.txt"}));
}

TEST_F(FilerListsTest, ADriveThatCannotBeOpenedIsReportedAndTheListsStay) {
  OpenFiler();
  filer->Drive1->SetDrive("/no/such/drive");
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  const ShownMessage& shown = test.dialogs.messages[0];
  EXPECT_EQ(shown.title, "QX ﾌｧｲﾗｰ");
  EXPECT_EQ(shown.style, kMbStop);
  // strerror answers in the encoding of the locale, hence the conversion.
  EXPECT_EQ(shown.text, QString::fromLocal8Bit(strerror(ENOENT)));
  // The drive box keeps the name that failed, while both lists stay on the folder they had.
  EXPECT_EQ(filer->Drive1->Drive(), "/no/such/drive");
  EXPECT_EQ(filer->Dir1->Path(), files.path());
  EXPECT_EQ(filer->File1->Path(), files.path());
}

TEST_F(FilerListsTest, PressesSetTheDragOriginAndALeftPressSelects) {
  OpenFiler();
  QTest::mousePress(FileListView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    FileEntryAt("run.sh"));
  QTest::mouseRelease(FileListView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      FileEntryAt("run.sh"));
  EXPECT_EQ(test.state.gDragFromDir, 0);
  EXPECT_EQ(filer->File1->FileName(), "run.sh");

  QTest::mousePress(FolderList()->viewport(), Qt::RightButton, Qt::NoModifier,
                    FolderEntryAt(Path("sub")));
  EXPECT_EQ(test.state.gDragFromDir, 1);
  EXPECT_EQ(filer->Dir1->ListIndex(), -1) << "a right press keeps the selection";
  QTest::mouseRelease(FolderList()->viewport(), Qt::RightButton);

  QTest::mousePress(FileListView()->viewport(), Qt::RightButton, Qt::NoModifier,
                    FileEntryAt("tool.exe"));
  QTest::mouseRelease(FileListView()->viewport(), Qt::RightButton);
  // The folder press had left 1 here, so 0 now proves that a right press in the file list sets the
  // origin as well.
  EXPECT_EQ(test.state.gDragFromDir, 0);
  EXPECT_EQ(filer->File1->FileName(), "run.sh");
}

class FilerStartTest : public FilerTest {};

TEST_F(FilerStartTest, DoubleClickOpensTheFileInItsFolderAndNotFoundStartsItAsAProgram) {
  // A quote, a command substitution and a line feed: each would change the command if the path
  // reached a shell unquoted.
  const QString odd = "it's $(echo x);\nhere.exe";
  MakeFile(Path(odd));
  MakeFile(Path("plain.exe"));
  OpenFiler();
  DoubleClick(FileListView()->viewport(), FileEntryAt("plain.exe"));
  ASSERT_EQ(test.shell.calls.size(), 1u);
  EXPECT_EQ(test.shell.calls[0].what, "open");
  EXPECT_EQ(test.shell.calls[0].target, Path("plain.exe"));
  EXPECT_EQ(test.shell.calls[0].workDir, files.path());

  // Answers other than "not found" end the start without a word.
  test.shell.openResults = {kShellNoAssociation};
  DoubleClick(FileListView()->viewport(), FileEntryAt("plain.exe"));
  EXPECT_EQ(test.shell.calls.size(), 2u);
  EXPECT_TRUE(test.dialogs.messages.empty());

  test.shell.openResults = {kShellFileNotFound};
  DoubleClick(FileListView()->viewport(), FileEntryAt(odd));
  // Two calls from before, then the open that is not found and the command that follows it.
  ASSERT_EQ(test.shell.calls.size(), 4u);
  EXPECT_EQ(test.shell.calls[3].what, "command");
  // Inside single quotes a shell takes everything literally except the quote itself, which is
  // written by closing, adding an escaped quote and opening again.
  EXPECT_EQ(test.shell.calls[3].target, "'" + files.path() + "/it'\\''s $(echo x);\nhere.exe'");

  test.shell.openResults = {kShellFileNotFound};
  test.shell.commandError = QStringLiteral("cannot start");
  DoubleClick(FileListView()->viewport(), FileEntryAt(odd));
  // Still the first message: of the failures so far, only a command that cannot start is reported.
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "cannot start");
  EXPECT_EQ(test.dialogs.messages[0].title, "QX ﾌｧｲﾗｰ");
}

TEST_F(FilerStartTest, AFileOfTheRootFolderOpensWithTheEmptyFolder) {
  // The process number keeps test runs side by side from sharing a file in the root folder.
  const QString name =
      "qx-filer-root-" + QString::number(QCoreApplication::applicationPid()) + ".exe";
  QFile probe("/" + name);
  if (!probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "the root folder is not writable";
  probe.close();
  OpenFiler();
  filer->File1->SetPath("/");
  DoubleClick(FileListView()->viewport(), FileEntryAt(name));
  // Removed before the checks, because a failed ASSERT leaves the test at once and the file would
  // stay behind.
  QFile::remove("/" + name);
  ASSERT_EQ(test.shell.calls.size(), 1u);
  EXPECT_EQ(test.shell.calls[0].target, "/" + name);
  EXPECT_EQ(test.shell.calls[0].workDir, "");
}

// Whether any pixel of the box (both corners in) has the colour.
bool AnyPixel(Form& form, int x1, int y1, int x2, int y2, Colour colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (PixelAt(form, x, y) == colour) return true;
    }
  }
  return false;
}

TEST_F(FilerTest, CentredUnderTheBarWithItsEmbossedHelpLines) {
  OpenFiler();
  Form& window = filer->Window();
  // Positions count 15 units to a pixel: (15360 − 7650) / 2 = 3855, which is pixel 257, and the
  // top at 2025 is pixel 135.
  EXPECT_EQ(window.Left(), (1024 * 15 - 7650) / 2);
  EXPECT_EQ(window.Top(), 2025);
  EXPECT_EQ(WidgetOf(window)->size(), QSize(504, 286));
  const struct {
    int x1, y1, x2, y2;
    Colour colour;
  } passes[] = {
      {276, 247, 410, 262, kDarkBlue},  // ﾐﾆﾗﾝﾁｬにﾄﾞﾗｯｸﾞﾄﾞﾛｯﾌﾟ
      {429, 247, 480, 262, kPurple},    // ｱﾌﾟﾘ設定
      {315, 265, 376, 280, kDarkBlue},  // ﾀﾞﾌﾞﾙｸﾘｯｸ
      {395, 265, 450, 280, kPurple},    // 直接起動
      {415, 247, 427, 262, kBlack},     // →
      {381, 265, 393, 280, kBlack},     // →
  };
  for (const auto& pass : passes) {
    EXPECT_TRUE(AnyPixel(window, pass.x1, pass.y1, pass.x2, pass.y2, pass.colour)) << pass.x1;
    // The white copy of the text may lie one pixel up and left, so the box grows by one on those
    // sides.
    EXPECT_TRUE(AnyPixel(window, pass.x1 - 1, pass.y1 - 1, pass.x2, pass.y2, kWhite)) << pass.x1;
  }
  // Painting the coloured passes must leave the text colour at black.
  EXPECT_EQ(window.Canvas().TextColour(), kBlack);
}

TEST_F(FilerTest, ClosingKeepsNothingAndEscapeDoesNotClose) {
  OpenFiler();
  KeyDown(filer->Window(), Qt::Key_Escape);
  EXPECT_TRUE(filer->IsLoaded());
  filer->Combo1->SetText("*.txt");
  filer->Window().Unload();
  // The shared state points at the filer's lists, so closing has to clear both pointers or they
  // would outlive the window's use.
  EXPECT_EQ(test.state.gFilerFile1, nullptr);
  EXPECT_EQ(test.state.gFilerDir1, nullptr);

  // The new filer is built before the assignment destroys the closed one, so both exist for a
  // moment.
  filer = std::make_unique<FrmFiler>(test.platform, test.state);
  filer->Open();
  EXPECT_EQ(filer->Combo1->Text(), "*.EXE");
}

TEST_F(FilerTest, TheBarOpensOneFilerWithARightClickOnExplorer) {
  const QString gpIni = test.GpIni();
  test.state.gGpIni = gpIni;
  auto bar = std::make_unique<FrmGp>(test.platform, test.state);
  ASSERT_TRUE(bar->Load());
  Click(bar->Window(), 585, 9, Qt::RightButton);
  ASSERT_NE(bar->Filer(), nullptr);
  FrmFiler* first = bar->Filer();
  EXPECT_TRUE(first->Window().IsVisible());
  EXPECT_TRUE(test.shell.calls.empty()) << "the file manager is for the left button";
  Click(bar->Window(), 585, 9, Qt::RightButton);
  EXPECT_EQ(bar->Filer(), first);
  // Counting windows by caption would also find a second filer that the bar's pointer does not
  // show.
  int shown = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowTitle() == "登録・起動用ファイラー") ++shown;
  }
  EXPECT_EQ(shown, 1);
}

// A current folder that is gone: the filer says so and opens the home folder.
TEST_F(FilerTest, ACurrentFolderThatCannotBeOpenedGivesTheHomeFolder) {
  QTemporaryDir gone;
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(files.path()));
  // Entered while it still exists and removed afterwards. OpenFiler cannot serve here, as it would
  // make the test's own folder current again.
  current = std::make_unique<CurrentFolder>(gone.path());
  ASSERT_TRUE(QDir().rmdir(gone.path()));
  filer = std::make_unique<FrmFiler>(test.platform, test.state);
  filer->Open();
  // Put back before the checks, so that a failed ASSERT cannot leave later tests with the wrong
  // home folder.
  qputenv("HOME", home);
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_EQ(test.dialogs.messages[0].text, "今のﾌｫﾙﾀﾞを開けないため\nﾎｰﾑﾌｫﾙﾀﾞを表示します");
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  EXPECT_EQ(filer->Dir1->Path(), QDir::cleanPath(files.path()));
}

}  // namespace
}  // namespace qx::test

// GoogleTest finds PrintTo through the namespace of the argument's type, and QString is global, so
// this stands outside qx; failed checks then show the text itself.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
