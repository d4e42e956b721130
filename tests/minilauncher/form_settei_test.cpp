/*
 * Checks the dialog that edits the title, executable and working folder of one app row. A test
 * opens the column, then WithSettings opens the dialog from a row and hands it to the lambda,
 * which fills boxes and clicks buttons by their pixel. The outcome is read in three places that
 * need not agree: the bytes of the profile, the arrays in test.state and the row's icon box.
 * gAppHit keeps the row's number while the dialog is open, and storing goes by it.
 */
#include <QLineEdit>
#include <QWidget>

#include "minilauncher/app_records.h"
#include "minilauncher_fixture.h"

namespace qx::test {
namespace {

struct Point {
  int x, y;
};
// Each point is the middle of a button as measured in the first test. The executable chooser
// starts at 2, 30 and is 65 by 21 pixels, which gives 2 + 32 and 30 + 10. A button that moves
// needs its point moved too.
constexpr Point kChooseExecutable{34, 40};
constexpr Point kChooseFolder{34, 66};
constexpr Point kStore{350, 14};
constexpr Point kDelete{350, 40};
constexpr Point kCancel{350, 66};

void ClickButton(FormSettei& dialog, Point at) { Click(dialog.Window(), at.x, at.y); }

// Only two executables are given an icon here, so a test that expects a coloured icon box has to
// use one of them.
class FormSetteiTest : public MiniLauncherTest {
 protected:
  void SetUp() override {
    MiniLauncherTest::SetUp();
    test.fakeIcons.iconsByFileAndIndex[{"/apps/red", 0}] = SolidIcon(kRed);
    test.fakeIcons.iconsByFileAndIndex[{"/apps/green", 0}] = SolidIcon(kGreen);
  }
  // Reads the file anew at each call, so bytes taken earlier can be compared with what is on disk
  // later.
  QByteArray Profile() const { return FileBytes(test.GpIni()); }
};

// App 3 alone has an executable with an icon from SetUp. App 4 has an empty working folder, whose
// line has to survive when its neighbour is deleted.
QByteArray FiveApps() {
  return IniBytes({"[Gp35]", "AppName1=一", "ExeName1=/apps/1", "WorkDir1=/w/1", "AppName2=二",
                   "ExeName2=/apps/2", "WorkDir2=/w/2", "AppName3=三", "ExeName3=/apps/red",
                   "WorkDir3=/w/3", "AppName4=四", "ExeName4=/apps/4", "WorkDir4=", "AppName5=五",
                   "ExeName5=/apps/5", "WorkDir5=/w/5"});
}

TEST_F(FormSetteiTest, OpensOnTheRowsValuesCentredUnderTheColumn) {
  Open("35", 5, FiveApps());
  WithSettings(2, [&](FormSettei& dialog) {
    Form& window = dialog.Window();
    EXPECT_EQ(window.Caption(), "アプリ設定");
    EXPECT_EQ(dialog.TxtApp().Text(), "二");
    EXPECT_EQ(dialog.TxtJikou().Text(), "/apps/2");
    EXPECT_EQ(dialog.TxtWork().Text(), "/w/2");
    EXPECT_EQ(test.state.gAppHit, 2);  // kept for the dialog
    EXPECT_EQ(tipClosings, 2);         // at the column's load and at this opening
    EXPECT_EQ(window.Canvas().Width(), 377);
    EXPECT_EQ(window.Canvas().Height(), 82);
    // The form is 5655 units wide, which is 377 pixels at 15 units each. On a screen of 1024
    // pixels this gives (15360 - 5655) / 2 / 15 = 323 in whole numbers.
    EXPECT_EQ(WidgetOf(window)->x(), (1024 * 15 - 5655) / 2 / 15);
    EXPECT_EQ(WidgetOf(window)->y(), 20 + 110);

    // The boxes are compared by their place in this list, so the order in which they are children
    // of the window matters: title, executable, folder.
    const QList<QLineEdit*> edits = WidgetOf(window)->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 3);
    const int tops[] = {4, 30, 56};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(edits[i]->geometry(), QRect(71, tops[i], 253, 21));
      EXPECT_EQ(edits[i]->font().family(), "ＭＳ ゴシック");
      EXPECT_DOUBLE_EQ(edits[i]->font().pointSizeF(), 9.75);
    }

    struct Button {
      int left, top, width, height;
      Colour caption;
    };
    for (const Button b : {Button{2, 30, 65, 21, kBlack}, Button{2, 56, 65, 21, kBlack},
                           Button{328, 4, 45, 21, kDarkBlue}, Button{328, 30, 45, 21, kDarkRed},
                           Button{328, 56, 45, 21, kOlive}}) {
      EXPECT_EQ(PixelAt(window, b.left, b.top), kBlack);
      // The frame includes both ends: a button at 2 with width 65 has black at 2 and at 67. The
      // light and dark edges lie one pixel further in.
      EXPECT_EQ(PixelAt(window, b.left + b.width, b.top + b.height), kBlack);
      EXPECT_EQ(PixelAt(window, b.left + 1, b.top + 1), kWhite);
      EXPECT_EQ(PixelAt(window, b.left + b.width - 1, b.top + b.height - 1), kShadow);
      int captionPixels = 0;
      // Starts inside the frame and the edges, because the black frame would otherwise count as
      // caption on the two buttons with black text. Counting pixels instead of comparing glyphs
      // keeps the check free of how the font is drawn.
      for (int y = b.top + 2; y < b.top + b.height - 1; ++y) {
        for (int x = b.left + 2; x < b.left + b.width - 1; ++x) {
          captionPixels += PixelAt(window, x, y) == b.caption;
        }
      }
      EXPECT_GT(captionPixels, 10) << b.left << "," << b.top;
    }
    // Embossed text needs a light and a dark copy, so the two colours are counted apart.
    int white = 0;
    int black = 0;
    for (int y = 8; y < 24; ++y) {
      for (int x = 8; x < 66; ++x) {
        white += PixelAt(window, x, y) == kWhite;
        black += PixelAt(window, x, y) == kBlack;
      }
    }
    EXPECT_GT(white, 10);  // "タイトル" embossed
    EXPECT_GT(black, 10);
  });
  EXPECT_EQ(test.state.gAppHit, 0);
  EXPECT_EQ(app->Settei(), nullptr);
  EXPECT_TRUE(app->IsLoaded());  // the column stays open
}

TEST_F(FormSetteiTest, ALeftClickOnARowWithoutTitleOpensTheSettings) {
  // Row 3 has an executable but no title, and the title decides: without one a left click edits
  // the entry instead of starting it.
  Open("35", 5, IniBytes({"[Gp35]", "ExeName3=/apps/red"}));
  WithSettings(
      3,
      [&](FormSettei& dialog) {
        EXPECT_EQ(dialog.TxtJikou().Text(), "/apps/red");
        ClickButton(dialog, kCancel);
      },
      Qt::LeftButton);
  EXPECT_TRUE(test.shell.calls.empty());
}

TEST_F(FormSetteiTest, StoringRowTwoOfTheSecondFiveWritesApp7) {
  // Group 34 has an app 7 too, which must stay byte for byte while the new group is added behind
  // it. Row 2 of the second five is app 6 + 2 - 1 = 7.
  const QByteArray before = IniBytes({"[Gp34]", "AppName7=隣"});
  Open("35", 5, before);
  ClickNextFive();
  WithSettings(2, [&](FormSettei& dialog) {
    dialog.TxtApp().SetText("メモ帳");
    dialog.TxtJikou().SetText("/apps/red");
    dialog.TxtWork().SetText("/home/表");
    ClickButton(dialog, kStore);
  });
  EXPECT_EQ(Profile(), before + IniBytes({"[Gp35]", "AppName7=メモ帳", "ExeName7=/apps/red",
                                          "WorkDir7=/home/表"}));
  // The open column takes the new values at once, without being opened again.
  EXPECT_EQ(test.state.gAppNames[2], "メモ帳");
  EXPECT_EQ(test.state.gExeNames[2], "/apps/red");
  EXPECT_EQ(test.state.gWorkDirs[2], "/home/表");
  EXPECT_TRUE(IconBoxIs(2, kRed));
  EXPECT_EQ(test.state.gAppHit, 0);
  EXPECT_TRUE(test.dialogs.messages.empty());
}

TEST_F(FormSetteiTest, AnEmptyExecutableRemovesTheRecordAndAnEmptyTitleIsKept) {
  Open("35", 5, IniBytes({"[Gp35]", "AppName1=一", "ExeName1=/apps/green", "WorkDir1=/w"}));
  WithSettings(1, [&](FormSettei& dialog) {
    dialog.TxtApp().SetText("");
    dialog.TxtWork().SetText("");
    dialog.TxtJikou().SetText("/apps/red");
    ClickButton(dialog, kStore);
  });
  // As long as there is an executable, empty values are written as keys with nothing after the
  // equals sign.
  EXPECT_EQ(Profile(), IniBytes({"[Gp35]", "AppName1=", "ExeName1=/apps/red", "WorkDir1="}));
  EXPECT_TRUE(IconBoxIs(1, kRed));

  WithSettings(
      1,
      [&](FormSettei& dialog) {  // no title: even a left click opens it
        dialog.TxtApp().SetText("残る");
        dialog.TxtJikou().SetText("");
        ClickButton(dialog, kStore);
      },
      Qt::LeftButton);
  // Without an executable all three lines go, and the title just typed is not written. The group's
  // heading stays even with nothing below it.
  EXPECT_EQ(Profile(), IniBytes({"[Gp35]"}));
  EXPECT_EQ(test.state.gAppNames[1], "残る");  // until the list is read again
  EXPECT_TRUE(IconBoxIs(1, kFaceGrey));
}

TEST_F(FormSetteiTest, DeletingApp3KeepsApps4And5UnderTheirNumbers) {
  Open("35", 5, FiveApps());
  WithSettings(3, [&](FormSettei& dialog) {
    ClickButton(dialog, kDelete);
    // The boxes can still be read after the click; they are emptied together with the record.
    EXPECT_TRUE(dialog.TxtApp().Text().isEmpty());
    EXPECT_TRUE(dialog.TxtJikou().Text().isEmpty());
    EXPECT_TRUE(dialog.TxtWork().Text().isEmpty());
  });
  EXPECT_TRUE(test.dialogs.messages.empty());  // no question
  // Nothing moves up to fill the gap, because the number in the key decides which row an app is
  // shown in.
  EXPECT_EQ(Profile(),
            IniBytes({"[Gp35]", "AppName1=一", "ExeName1=/apps/1", "WorkDir1=/w/1", "AppName2=二",
                      "ExeName2=/apps/2", "WorkDir2=/w/2", "AppName4=四", "ExeName4=/apps/4",
                      "WorkDir4=", "AppName5=五", "ExeName5=/apps/5", "WorkDir5=/w/5"}));
  EXPECT_TRUE(IconBoxIs(3, kFaceGrey));

  // Opened without new bytes, the column reads what the deletion left on disk.
  Open("35", 5);
  EXPECT_TRUE(test.state.gAppNames[3].isEmpty());
  EXPECT_TRUE(test.state.gExeNames[3].isEmpty());
  EXPECT_EQ(test.state.gAppNames[4], "四");
  EXPECT_EQ(test.state.gExeNames[5], "/apps/5");
}

TEST_F(FormSetteiTest, CancelAndEscapeStoreNothing) {
  Open("35", 5, FiveApps());
  const QByteArray before = Profile();
  const std::function<void(FormSettei&)> closings[] = {
      [](FormSettei& dialog) { ClickButton(dialog, kCancel); },
      [](FormSettei& dialog) { KeyDown(dialog.Window(), Qt::Key_Escape); },
  };
  // Both rounds use the same open column, so a trace left by the first closing would also upset
  // the second.
  for (const auto& close : closings) {
    bool closed = false;
    WithSettings(3, [&](FormSettei& dialog) {
      dialog.TxtApp().SetText("変更");
      dialog.TxtJikou().SetText("/apps/green");
      dialog.TxtJikou().SetFocus();  // the window sees Escape before the box
      close(dialog);
      // Noted inside the lambda, while there is still a dialog to ask.
      closed = !dialog.Window().IsLoaded();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(Profile(), before);
    EXPECT_EQ(test.state.gAppNames[3], "三");
    EXPECT_TRUE(IconBoxIs(3, kRed));
  }
}

TEST_F(FormSetteiTest, TheChoosersFillTheBoxesAndStoreNothing) {
  Open("35", 5, FiveApps());
  const QByteArray before = Profile();
  // The answers are used up in order, one for each click on a chooser: an executable, a file for
  // the folder, an empty answer for a cancelled choice, and seven executables for the loop below.
  test.dialogs.chosenPaths = {
      "/home/u/NOTEPAD.EXE", "/srv/work/any.txt",   "",        "/a.bat",     "/x/ab", "/x/abcd",
      "/usr/bin/gimp",       "/usr/bin/pcmanfm-qt", "/x/.exe", "/x/x.tar.gz"};
  WithSettings(2, [&](FormSettei& dialog) {
    // The chooser has to start from the text in the box, not from the stored /apps/2.
    dialog.TxtJikou().SetText("/opt/app/old.exe");
    ClickButton(dialog, kChooseExecutable);
    // A failed ASSERT leaves only the lambda; the checks after WithSettings still run.
    ASSERT_EQ(test.dialogs.chooserCalls.size(), 1u);
    const OpenFileRecord& first = test.dialogs.chooserCalls[0];
    EXPECT_EQ(first.title, "実行ﾌｧｲﾙ");
    EXPECT_EQ(first.initialDir, "/opt/app");
    EXPECT_EQ(first.filter, (QStringList{"*.exe", "*.exe", "*.*", "*.*", "*", "*"}));
    EXPECT_EQ(dialog.TxtApp().Text(), "NOTEPAD");
    EXPECT_EQ(dialog.TxtJikou().Text(), "/home/u/NOTEPAD.EXE");
    EXPECT_EQ(dialog.TxtWork().Text(), "/home/u");

    ClickButton(dialog, kChooseFolder);
    const OpenFileRecord& second = test.dialogs.chooserCalls.at(1);
    EXPECT_EQ(second.title, "作業ﾌｫﾙﾀﾞ");
    EXPECT_EQ(second.initialDir, "/home");  // the parent of the folder now set
    // Names without a dot are folders' files too.
    EXPECT_EQ(second.filter, (QStringList{"*.*", "*.*", "*", "*"}));
    // The choice was a file, and the folder it lies in goes into the box.
    EXPECT_EQ(dialog.TxtWork().Text(), "/srv/work");

    ClickButton(dialog, kChooseFolder);  // cancelled
    EXPECT_EQ(dialog.TxtWork().Text(), "/srv/work");
    EXPECT_EQ(test.state.gPickedDir, "/srv/work");

    struct Choice {
      const char* title;
      const char* executable;
      const char* folder;
    };
    // Only an extension of a dot and three letters goes: Linux programs
    // mostly have none.
    for (const Choice c :
         {Choice{"a", "/a.bat", ""}, Choice{"ab", "/x/ab", "/x"}, Choice{"abcd", "/x/abcd", "/x"},
          Choice{"gimp", "/usr/bin/gimp", "/usr/bin"},
          Choice{"pcmanfm-qt", "/usr/bin/pcmanfm-qt", "/usr/bin"}, Choice{".exe", "/x/.exe", "/x"},
          Choice{"x.tar.gz", "/x/x.tar.gz", "/x"}}) {
      // Each choice replaces all three boxes. A file in the root gives an empty folder, .exe stays
      // whole since nothing stands before its dot, and .gz stays because it has only two letters.
      ClickButton(dialog, kChooseExecutable);
      EXPECT_EQ(dialog.TxtApp().Text(), QString::fromUtf8(c.title));
      EXPECT_EQ(dialog.TxtJikou().Text(), QString::fromUtf8(c.executable));
      EXPECT_EQ(dialog.TxtWork().Text(), QString::fromUtf8(c.folder));
    }
    // Calls 0 to 2 were made above the loop and call 3 chose /a.bat, so call 4 is the first to
    // start from that path.
    EXPECT_EQ(test.dialogs.chooserCalls.at(4).initialDir, "");  // from "/a.bat"
    EXPECT_EQ(Profile(), before);
    ClickButton(dialog, kCancel);
  });
  EXPECT_EQ(Profile(), before);
  EXPECT_EQ(test.state.gExeNames[2], "/apps/2");
}

// A chosen desktop entry is titled by the name it shows in menus.
TEST_F(FormSetteiTest, AChosenDesktopEntryTakesItsJapaneseName) {
  Open("35", 5, FiveApps());
  struct Entry {
    const char* file;
    QByteArray text;
    const char* title;
  };
  // The first entry prefers Name[ja] to Name. In the second the file holds a backslash and an s,
  // which mean a space in desktop entries. The third has no group to read, so its file name
  // becomes the title, and the ending stays as it is longer than three letters.
  const Entry entries[] = {
      {"editor.desktop",
       "[Desktop Entry]\nType=Application\nName=Text Editor\nName[ja]=テキストエディタ\n",
       "テキストエディタ"},
      {"term.desktop", "[Desktop Entry]\nName=Terminal\\sX\n", "Terminal X"},
      {"broken.desktop", "no group here\n", "broken.desktop"},
  };
  for (const Entry& e : entries) {
    const QString path = test.folder.path() + "/" + e.file;
    WriteFileBytes(path, e.text);
    test.dialogs.chosenPaths.push_back(path);
  }
  WithSettings(1, [&](FormSettei& dialog) {
    for (const Entry& e : entries) {
      ClickButton(dialog, kChooseExecutable);
      EXPECT_EQ(dialog.TxtApp().Text(), QString::fromUtf8(e.title)) << e.file;
    }
    ClickButton(dialog, kCancel);
  });
}

TEST_F(FormSetteiTest, AFailedWriteIsReportedOnceAndTheRowStillChanges) {
  Open("35", 5, FiveApps());
  test.state.gGpIni = test.folder.path() + "/missing/Gp.INI";
  // StoreAppEntry is called without a dialog here, so the row it is to change has to be set by
  // hand.
  test.state.gAppHit = 1;
  StoreAppEntry(*platform, test.state, Window().Canvas(), "t", "/apps/green", "/w");
  // The entry has three values, yet a failed store gives one message, not three.
  ASSERT_EQ(test.dialogs.messages.size(), 1u);
  EXPECT_TRUE(test.dialogs.messages[0].text.contains("Gp.INI"));
  EXPECT_EQ(test.dialogs.messages[0].style, kMbStop);
  // The row takes the new values although the file could not, so memory and disk differ after a
  // failure.
  EXPECT_EQ(test.state.gExeNames[1], "/apps/green");
  EXPECT_TRUE(IconBoxIs(1, kGreen));
}

}  // namespace
}  // namespace qx::test
