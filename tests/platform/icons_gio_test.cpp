// The icons that GioIconSource finds for real files, checked on pixels, and
// the programs it finds for them, on the desktop of icons_world.h.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <tuple>

#include "drawing/file_icon.h"
#include "platform/gio/gio_icon_source.h"
#include "platform/icons/icon_theme_index.h"
#include "platform/icons_fixtures.h"
#include "platform/icons_world.h"
#include "platform/qt/qt_surface.h"

namespace qx {
namespace {

using namespace qx::testing;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// The colour of a pixel of an icon as 0xRRGGBB and its alpha, or a marker
// when there is no icon.
struct Seen {
  std::uint32_t rgb = 0;
  // A real pixel has 0 to 255, so -1 tells a missing icon from one that is fully transparent at
  // this place.
  int alpha = -1;
  bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print the colour in hex, as the constants are written. The stream is
// put back to decimal before the alpha.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << std::hex << "rgb " << seen.rgb << " alpha " << std::dec << seen.alpha;
}

Seen At(const std::optional<PixelImage>& icon, int x = 8, int y = 8) {
  // A missing icon is an answer and not a failure, so that tests can expect kNone. The size is
  // checked only when there is an icon.
  if (!icon) return Seen{0, -1};
  EXPECT_EQ(icon->width, 16);
  EXPECT_EQ(icon->height, 16);
  const std::uint32_t pixel = icon->At(x, y);
  return Seen{pixel & 0xFFFFFF, static_cast<int>(pixel >> 24)};
}

// The middle pixel of an icon that must be side × side.
Seen Middle(const std::optional<PixelImage>& icon, int side) {
  // Like At, but for sources whose pixel scale may give icons of another side. A side of 16 looks
  // at (8, 8), the same pixel as At.
  if (!icon) return Seen{0, -1};
  EXPECT_EQ(icon->width, side);
  EXPECT_EQ(icon->height, side);
  const std::uint32_t pixel = icon->At(side / 2, side / 2);
  return Seen{pixel & 0xFFFFFF, static_cast<int>(pixel >> 24)};
}

// For icons that reach the screen unscaled, where the colour must match exactly. Scaled ones are
// compared with Near.
Seen Solid(std::uint32_t rgb) { return Seen{rgb, 255}; }
const Seen kNone{0, -1};

// Smooth scaling keeps a solid colour within a step or two.
bool Near(const Seen& seen, std::uint32_t rgb) {
  // Compares the lowest byte only; the shifts below bring green and red down to it. 0x10 against
  // 0x12 passes, against 0x13 it does not.
  const auto close = [](std::uint32_t a, std::uint32_t b) {
    return std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF)) <= 2;
  };
  return seen.alpha == 255 && close(seen.rgb, rgb) && close(seen.rgb >> 8, rgb >> 8) &&
         close(seen.rgb >> 16, rgb >> 16);
}

// Exec is the same for all entries, so that the Icon line alone decides which icon a test sees. An
// empty name leaves "Icon=" without a value.
QByteArray App(const QString& icon) {
  return ("[Desktop Entry]\nType=Application\nExec=qxicons-editor\nIcon=" + icon + "\n").toUtf8();
}

class GioIcons : public ::testing::Test {
 protected:
  // Returns the full path, so a file can be written and looked up in one expression. The folder
  // belongs to the one test and goes with it.
  QString Write(const QString& name, const QByteArray& bytes, bool executable = false) {
    const QString path = dir_.path() + "/" + name;
    WriteTestFile(path, bytes, executable);
    return path;
  }
  // Programs and entries from here on belong to the shared desktop of icons_world.h, so tests read
  // them but write their own variants into dir_.
  QString Bin(const char* program) { return IconWorldRoot() + "/bin/" + program; }
  QString AppEntry(const char* name) { return IconWorldRoot() + "/data/applications/" + name; }

  QTemporaryDir dir_;
  // One source serves all lookups of a test, so whatever it keeps from an earlier lookup is put to
  // the test by the later ones.
  GioIconSource icons_{QString::fromLatin1(kTestTheme)};
};

TEST_F(GioIcons, IconFilesGiveTheirSixteenImageAsIconZeroOnly) {
  // The blue 32 × 32 image stands first, so red proves that the image was picked by its size and
  // not by its place.
  const QByteArray ico = MakeIco({SolidDib(32, kBlue), SolidDib(16, kRed, 4)});
  // The same bytes under four names, one a library's and one without a suffix: the name must not
  // decide how the file is read.
  for (const char* name : {"a.ico", "a.cur", "Shell32.dll", "noext"}) {
    SCOPED_TRACE(name);
    const QString file = Write(name, ico);
    EXPECT_EQ(At(icons_.SmallIcon(file, 0)), Solid(kRed));
    EXPECT_EQ(At(icons_.SmallIcon(file, 0), 0, 0).alpha, 0);  // the masked corner
    // An icon file is one icon however many images it holds, so index 1 is already past the end.
    EXPECT_EQ(At(icons_.SmallIcon(file, 1)), kNone);
    EXPECT_EQ(At(icons_.SmallIcon(file, -1)), kNone);
  }
}

TEST_F(GioIcons, IconFileWithoutSixteenImageIsScaledAndPngEntriesDecode) {
  EXPECT_TRUE(
      Near(At(icons_.SmallIcon(Write("big.ico", MakeIco({SolidDib(48, kGreen)})), 0)), kGreen));
  // Neither image is 16 × 16. The blue 32 × 32 one is expected, the nearer of the two, which also
  // shows that a PNG inside an icon file is decoded.
  const QString png = Write("png.ico", MakeIco({SolidPng(32, Qt::blue), SolidDib(48, kRed)}));
  EXPECT_TRUE(Near(At(icons_.SmallIcon(png, 0)), kBlue));
  EXPECT_EQ(At(icons_.SmallIcon(Write("png16.ico", MakeIco({SolidPng(16, Qt::green)})), 0)),
            Solid(kGreen));
}

TEST_F(GioIcons, ProgramsAndLibrariesGiveTheirIconGroupsByIndex) {
  const std::vector<PeIconGroup> groups = {{1, {SolidDib(32, kBlue), SolidDib(16, kRed)}},
                                           {2, {SolidDib(16, kGreen)}},
                                           {3, {SolidPng(48, Qt::blue)}}};
  // The flag is used twice below, so lib.dll is both the 64-bit file and the library, and the
  // other two are 32-bit programs.
  for (const auto& [name, sixtyFour] : std::vector<std::pair<const char*, bool>>{
           {"app.exe", false}, {"lib.dll", true}, {"renamed.bin", false}}) {
    SCOPED_TRACE(name);
    const QString file = Write(name, MakePe(groups, sixtyFour, sixtyFour));
    EXPECT_EQ(At(icons_.SmallIcon(file, 0)), Solid(kRed));
    EXPECT_EQ(At(icons_.SmallIcon(file, 1)), Solid(kGreen));
    // The third group has just a 48 × 48 PNG, so it is scaled and compared with some tolerance.
    EXPECT_TRUE(Near(At(icons_.SmallIcon(file, 2)), kBlue));
    EXPECT_EQ(At(icons_.SmallIcon(file, 3)), kNone);
  }
}

TEST_F(GioIcons, TruncatedProgramsAndIconFilesGiveNothing) {
  const QByteArray pe = MakePe({{1, {SolidDib(16, kRed)}}});
  const QByteArray ico = MakeIco({SolidDib(16, kRed)});
  // The cuts leave an empty file, the letters MZ alone, a file that ends inside the optional
  // header (which starts at 0x58), and one with only the first 16 bytes of the section at 0x400.
  for (qsizetype cut : {qsizetype{0}, qsizetype{2}, qsizetype{0x80}, qsizetype{0x410}}) {
    EXPECT_EQ(At(icons_.SmallIcon(Write("cut.exe", pe.left(cut)), 0)), kNone) << cut;
  }
  // The cuts leave nothing, the 6 byte header, header and directory entry without the image, and
  // all but the last byte. That byte is padding of the mask, and even without it there must be no
  // icon.
  for (qsizetype cut : {qsizetype{0}, qsizetype{6}, qsizetype{22}, ico.size() - 1}) {
    EXPECT_EQ(At(icons_.SmallIcon(Write("cut.ico", ico.left(cut)), 0)), kNone) << cut;
  }
}

TEST_F(GioIcons, DesktopEntriesGiveTheIconTheyName) {
  const QString root = IconWorldRoot();
  const std::vector<std::pair<QString, std::uint32_t>> cases = {
      {"qxicons-editor", kEditorRed},              // the theme's 16 × 16 before its 48 × 48
      {"qxicons-files", kFilesGreen},              // only a 48 × 48, scaled
      {"qxicons-pathtool-icon", kPathToolYellow},  // scalable before other sizes
      {"qxicons-themed", kThemedMagenta},          // from hicolor, which the theme inherits
      {"qxicons-tried-icon", kTriedCyan},          // from the pixmaps folder
      {root + "/abs/tool", kToolOrange},           // absolute, without its extension
      {root + "/abs/tool.png", kToolOrange},
  };
  for (const auto& [icon, colour] : cases) {
    SCOPED_TRACE(icon.toStdString());
    // Each case rewrites the same e.desktop, so a source that held on to an earlier answer for the
    // path would fail here.
    const QString file = Write("e.desktop", App(icon));
    EXPECT_TRUE(Near(At(icons_.SmallIcon(file, 0)), colour)) << At(icons_.SmallIcon(file, 0));
    EXPECT_EQ(At(icons_.SmallIcon(file, 1)), kNone);
  }
  // An unknown name, a name that tries to climb out of the theme's folder, and an empty one must
  // all stay without an icon.
  for (const QString& icon : {QString("no-such-icon"), QString("../qxicons-editor"), QString()}) {
    EXPECT_EQ(At(icons_.SmallIcon(Write("e.desktop", App(icon)), 0)), kNone) << icon.toStdString();
  }
  // An Icon line counts only in the group [Desktop Entry].
  EXPECT_EQ(At(icons_.SmallIcon(Write("e.desktop", "[Other]\nIcon=qxicons-editor\n"), 0)), kNone);
}

TEST_F(GioIcons, ImageFilesAreTheirOwnIcon) {
  // Twice as wide as high: fitted into 16 × 16 it becomes 16 × 8 and leaves eight rows empty. Row
  // 0 is one of them, while row 8 is filled.
  QImage halves(32, 16, QImage::Format_ARGB32);
  halves.fill(Qt::red);
  const QString wide = Write("wide.png", EncodeImage(halves, "PNG"));
  const auto fitted = icons_.SmallIcon(wide, 0);
  EXPECT_EQ(At(fitted, 8, 0).alpha, 0);  // proportions kept: rows above are empty
  EXPECT_EQ(At(fitted, 8, 8), Solid(kRed));

  const std::vector<std::pair<QString, QByteArray>> files = {
      {"exact.png", SolidPng(16, Qt::green)},
      {"large.png", SolidPng(256, Qt::green)},
      {"drawing.svg", SolidSvg(0x00FF00)},
      {"picture.xpm", EncodeImage(SolidImage(24, 24, Qt::green), "XPM")},
      {"picture.bmp", EncodeImage(SolidImage(16, 16, Qt::green), "BMP")},
      {"photo.jpg", EncodeImage(SolidImage(16, 16, Qt::green), "JPEG")},
      {"picture.pgm", EncodeImage(SolidImage(16, 16, Qt::white), "PGM")},
      // The content tells the kind, whatever the name says.
      {"misnamed.jpg", SolidPng(16, Qt::green)},
      {"no-suffix", SolidPng(16, Qt::green)},
      {"declared.svg",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- drawn -->\n" + SolidSvg(0x00FF00)},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name.toStdString());
    const QString file = Write(name, bytes);
    // The PGM format holds greys only, so that one picture is white instead of green.
    const std::uint32_t colour = name.endsWith(u".pgm") ? 0xFFFFFF : kGreen;
    // Some of these files are scaled and the JPEG is lossy, so an exact match would be too strict.
    EXPECT_TRUE(Near(At(icons_.SmallIcon(file, 0)), colour)) << At(icons_.SmallIcon(file, 0));
    EXPECT_EQ(At(icons_.SmallIcon(file, 1)), kNone);
  }
}

TEST_F(GioIcons, ProgramsShowTheIconOfTheEntryThatRunsThem) {
  const std::vector<std::pair<const char*, std::uint32_t>> cases = {
      {"qxicons-editor", kEditorRed},         // Exec names it by a name found in PATH
      {"qxicons tool", kToolOrange},          // Exec names it by its absolute path
      {"qxicons-pathtool", kPathToolYellow},  // behind "env A=1"
      {"qxicons-tried", kTriedCyan},          // TryExec names it
      {"qxicons-themed", kThemedMagenta},     // no entry: the theme icon of its name
  };
  for (const auto& [program, colour] : cases) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(Near(At(icons_.SmallIcon(Bin(program), 0)), colour))
        << At(icons_.SmallIcon(Bin(program), 0));
    // A program found through its entry has just the one icon, as if it were an icon file.
    EXPECT_EQ(At(icons_.SmallIcon(Bin(program), 1)), kNone);
  }
  // Neither an entry nor a theme icon of its name: the theme's generic one.
  EXPECT_EQ(At(icons_.SmallIcon(Bin("qxicons-plain"), 0)), Solid(kGenericGrey));
  // A program too large to read still has the theme icon of its name.
  QFile large(Write("qxicons-themed", "#!/bin/sh\n", true));
  // Growing the file keeps its "#!/bin/sh" start and adds a hole that takes hardly any disk space.
  // It still begins like a program but has 300 MB.
  ASSERT_TRUE(large.resize(qint64{300} * 1024 * 1024));
  EXPECT_EQ(At(icons_.SmallIcon(large.fileName(), 0)), Solid(kThemedMagenta));
  // A copy elsewhere is another program: the entry names the one on the
  // path, and the desktop id the one its bare name starts.
  EXPECT_EQ(At(icons_.SmallIcon(Write("qxicons tool", "#!/bin/sh\n", true), 0)),
            Solid(kGenericGrey));
  EXPECT_EQ(At(icons_.SmallIcon(Write("qxicons-byid", "#!/bin/sh\n", true), 0)),
            Solid(kGenericGrey));
  // A file with the executable bit that is no program is a document.
  EXPECT_EQ(At(icons_.SmallIcon(Write("notes", "just text\n", true), 0)), kNone);
}

TEST_F(GioIcons, CommandsShowTheIconOfTheProgramTheyStart) {
  // This path contains a space, so the commands below must quote it to keep it one word.
  const QString tool = Bin("qxicons tool");
  const std::vector<std::pair<QString, Seen>> cases = {
      {"qxicons-editor", Solid(kEditorRed)},  // the entry whose Exec runs it
      {"qxicons-editor --new 'my notes.txt'", Solid(kEditorRed)},
      {"  qxicons-tried  ", Solid(kTriedCyan)},                    // by TryExec
      {"'qxicons tool' --flag", Solid(kToolOrange)},               // quoted, entry by path
      {"\"" + tool + "\" -x", Solid(kToolOrange)},                 // an absolute path
      {"qxicons-byid", Solid(kByIdBrown)},                         // by its desktop id
      {"qxicons-themed -e nano", Solid(kThemedMagenta)},           // the theme icon of its name
      {"qxicons-plain", Solid(kGenericGrey)},                      // the generic program icon
      {"qxicons-plain -e 'a b' ; rm -rf x", Solid(kGenericGrey)},  // no shell: ";" is a word
      // Nothing starts these.
      {"qxicons-nosuch", kNone},
      {"qxicons-nosuch qxicons-editor", kNone},
      {"'qxicons-editor", kNone},  // quotes that do not close
      {"   ", kNone},
      {"./qxicons-editor", kNone},  // depends on the folder it starts in
      {IconWorldRoot() + "/bin/no-such -x", kNone},
      {IconWorldRoot() + "/data/applications/qxicons-editor.desktop -x", kNone},
  };
  for (const auto& [command, seen] : cases) {
    SCOPED_TRACE(command.toStdString());
    EXPECT_EQ(At(icons_.SmallIcon(command, 0)), seen);
    // Index 1 gives nothing for each command, those with an icon included.
    EXPECT_EQ(At(icons_.SmallIcon(command, 1)), kNone);
  }
}

TEST_F(GioIcons, AGroupCellOfACommandShowsItsProgramsIcon) {
  // The bar draws a group's cell at (18 × slot − 16, 2) from its IconName and IconNo.
  QtSurface bar(632, 20, kFaceGrey);
  const std::vector<std::pair<int, QString>> groups = {{1, "qxicons-editor %F"},
                                                       {2, "qxicons-themed"},
                                                       {3, "qxicons-plain --x"},
                                                       {4, "qxicons-nosuch"}};
  for (const auto& [slot, iconName] : groups) {
    // The cells start at x = 2, 20, 38 and 56. Slot 4 is expected to answer true although nothing
    // starts its command; that its cell stays blank is checked by pixel below.
    EXPECT_TRUE(DrawFileIcon(bar, icons_, 18 * slot - 16, 2, iconName, 0));
  }
  // Each cell is looked at 8 pixels in from its left and top edge, the middle of a 16 × 16 icon.
  EXPECT_EQ(bar.Pixel(2 + 8, 10), MakeColour(0xE0, 0x10, 0x10));
  EXPECT_EQ(bar.Pixel(20 + 8, 10), MakeColour(0xC0, 0x00, 0xC0));
  EXPECT_EQ(bar.Pixel(38 + 8, 10), MakeColour(0x70, 0x70, 0x70));
  EXPECT_EQ(bar.Pixel(56 + 8, 10), kFaceGrey);
  // The first icon covers x 2 to 17 and the next starts at 20, so 18 and 19 must keep the
  // background.
  EXPECT_EQ(bar.Pixel(18, 10), kFaceGrey);  // between the cells
}

TEST_F(GioIcons, MissingEmptyAndOddFilesGiveNothing) {
  const QString fifo = dir_.path() + "/pipe.ico";
  // Opening a pipe for reading normally waits for a writer, and none comes here. A source that
  // opened it like a plain file would hang instead of failing. In the same way /dev/zero never
  // comes to an end.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  QFile big(Write("big.exe", MakePe({{1, {SolidDib(16, kRed)}}})));
  // The start is still a complete program with a red icon, so its size is the one thing that can
  // keep the icon away.
  ASSERT_TRUE(big.resize(qint64{200} * 1024 * 1024));  // sparse, over the size bound
  for (const QString& file :
       {QString(), dir_.path() + "/missing.ico", dir_.path(), fifo, QString("/dev/zero"),
        Write("empty.ico", ""), Write("empty.png", ""), Write("empty.desktop", ""),
        Write("empty.exe", ""), Write("notes.txt", "hello\n"), big.fileName()}) {
    EXPECT_EQ(At(icons_.SmallIcon(file, 0)), kNone) << file.toStdString();
  }
}

TEST_F(GioIcons, AChangedIconFileShowsItsNewIconAtTheNextLookup) {
  const QString file = Write("changing.ico", MakeIco({SolidDib(16, kRed)}));
  EXPECT_EQ(At(icons_.SmallIcon(file, 0)), Solid(kRed));
  // Asked a second time so that the source has every chance to keep the answer before the file
  // changes.
  EXPECT_EQ(At(icons_.SmallIcon(file, 0)), Solid(kRed));
  {
    // The new content goes to a temporary file that takes the old one's place on commit. The path
    // then names another file, of the same length as before.
    QSaveFile replaced(file);
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write(MakeIco({SolidDib(16, kGreen)}));
    ASSERT_TRUE(replaced.commit());
  }
  EXPECT_EQ(At(icons_.SmallIcon(file, 0)), Solid(kGreen));
  // Rewritten in place with the same size: the modification time tells.
  {
    QFile same(file);
    // ReadWrite does not cut the file to zero, so it stays the same file. Both icons have the same
    // number of bytes, so the size cannot give the change away.
    ASSERT_TRUE(same.open(QIODevice::ReadWrite));
    same.write(MakeIco({SolidDib(16, kBlue)}));
    ASSERT_TRUE(same.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                 QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(At(icons_.SmallIcon(file, 0)), Solid(kBlue));
  // A file of no icon kind, asked again, that becomes an icon file.
  const QString plain = Write("becomes.bin", "some text\n");
  // The answer that there is no icon may be kept as well, and it has to give way just like an icon
  // when the file is replaced.
  EXPECT_EQ(At(icons_.SmallIcon(plain, 0)), kNone);
  EXPECT_EQ(At(icons_.SmallIcon(plain, 0)), kNone);
  {
    QSaveFile replaced(plain);
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write(MakeIco({SolidDib(16, kRed)}));
    ASSERT_TRUE(replaced.commit());
  }
  EXPECT_EQ(At(icons_.SmallIcon(plain, 0)), Solid(kRed));

  const QString png = Write("icon.png", SolidPng(16, Qt::red));
  // The entry names the picture by its absolute path. Two files now decide the icon, and they are
  // changed one after the other below.
  const QString entry = Write("uses.desktop", App(png));
  EXPECT_EQ(At(icons_.SmallIcon(entry, 0)), Solid(kRed));
  // The entry is left untouched here, so looking at the entry alone would not reveal that its
  // picture is another one.
  Write("icon.png", SolidPng(16, Qt::green));
  QFile(png).setFileTime(QDateTime::currentDateTime().addSecs(9),
                         QFileDevice::FileModificationTime);
  EXPECT_EQ(At(icons_.SmallIcon(entry, 0)), Solid(kGreen));
  // The entry itself names another icon.
  const QString other = Write("other.png", SolidPng(16, Qt::blue));
  {
    QSaveFile replaced(entry);
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write(App(other));
    ASSERT_TRUE(replaced.commit());
  }
  EXPECT_EQ(At(icons_.SmallIcon(entry, 0)), Solid(kBlue));
}

TEST_F(GioIcons, FindExecutableGivesTheDefaultApplicationOfTheType) {
  const auto editor = icons_.FindExecutable(Write("notes.txt", "hello\n"));
  // Must stop the test, because the optional is dereferenced below.
  ASSERT_TRUE(editor);
  // The answer is the path of the desktop entry, not of the program it runs. It can go straight
  // back into SmallIcon, as the next line does.
  EXPECT_EQ(*editor, AppEntry("qxicons-editor.desktop"));
  EXPECT_EQ(At(icons_.SmallIcon(*editor, 0)), Solid(kEditorRed));
  EXPECT_EQ(At(icons_.SmallIcon(*editor, 3)), kNone);

  // A folder is opened by an application too, and is answered in the same way as a document.
  const auto files = icons_.FindExecutable(dir_.path());
  ASSERT_TRUE(files);
  EXPECT_EQ(*files, AppEntry("qxicons-files.desktop"));
  EXPECT_TRUE(Near(At(icons_.SmallIcon(*files, 0)), kFilesGreen));
}

TEST_F(GioIcons, FindExecutableGivesAProgramItselfAndNothingWithoutAnApplication) {
  const QString exe = Write("app.exe", MakePe({{1, {SolidDib(16, kRed)}}}));
  const QString entry = Write("e.desktop", App("qxicons-editor"));
  // Something that can be started is its own answer: a Windows program, a script and a desktop
  // entry come back unchanged.
  EXPECT_EQ(icons_.FindExecutable(exe), exe);
  EXPECT_EQ(icons_.FindExecutable(Bin("qxicons-plain")), Bin("qxicons-plain"));
  EXPECT_EQ(icons_.FindExecutable(entry), entry);
  EXPECT_EQ(icons_.FindExecutable(QString()), std::nullopt);
  EXPECT_EQ(icons_.FindExecutable(dir_.path() + "/missing.txt"), std::nullopt);
  QByteArray noise(300, '\0');
  // The step 37 is odd, so the first 256 bytes run through each byte value once: 11, 48, 85 and so
  // on. That is no text, and with a made-up suffix no application is found for it.
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 37 + 11);
  EXPECT_EQ(icons_.FindExecutable(Write("blob.qxunknown", noise)), std::nullopt);
}

TEST_F(GioIcons, AtPixelScaleTwoIconsComeFromTheirThirtyTwoImages) {
  const std::vector<QByteArray> both = {SolidDib(16, kRed), SolidDib(32, kBlue)};
  // One source switched back and forth: what it keeps is told apart by scale.
  for (const QString& file :
       {Write("both.ico", MakeIco(both)), Write("both.exe", MakePe({{1, both}}))}) {
    SCOPED_TRACE(file.toStdString());
    // Going back to 1 after 2 would show the blue image if kept icons were told apart by file
    // alone.
    for (int scale : {1, 2, 1, 3}) {
      icons_.SetPixelScale(scale);
      if (scale == 1) {
        EXPECT_EQ(Middle(icons_.SmallIcon(file, 0), 16), Solid(kRed));
      } else {
        // Scale 3 also gives 32 × 32 here, not 48: the image is handed over in its own size.
        EXPECT_EQ(Middle(icons_.SmallIcon(file, 0), 32), Solid(kBlue));
      }
    }
  }

  icons_.SetPixelScale(2);
  // The number is the side that the returned icon must have. At scale 2 it may still be 16, when
  // the file's own 16 × 16 image is used as it is.
  const std::vector<std::tuple<QString, QByteArray, int, std::uint32_t>> cases = {
      // No 32 × 32 image: the 16 × 16 one before a larger one scaled.
      {"sixteen.ico", MakeIco({SolidDib(48, kGreen), SolidDib(16, kRed)}), 16, kRed},
      {"sixteen.exe", MakePe({{1, {SolidDib(48, kGreen), SolidDib(16, kRed)}}}), 16, kRed},
      {"large.ico", MakeIco({SolidDib(48, kGreen)}), 32, kGreen},
      {"large.png", SolidPng(256, Qt::green), 32, kGreen},
      {"drawing.svg", SolidSvg(0x00FF00), 32, kGreen},
      // The theme's 48 × 48 is nearer 32 than its 16 × 16.
      {"e.desktop", App("qxicons-editor"), 32, kEditorLarge},
  };
  for (const auto& [name, bytes, side, colour] : cases) {
    SCOPED_TRACE(name.toStdString());
    const Seen seen = Middle(icons_.SmallIcon(Write(name, bytes), 0), side);
    EXPECT_TRUE(Near(seen, colour)) << seen;
  }
}

// Without a theme named for it the source takes the desktop's; a bare window
// manager names none, and the GTK settings' theme or an installed Adwaita
// stands in.
class DefaultIconTheme : public GioIcons {
 protected:
  void SetUp() override {
    // A theme named in this file would add to the settings that the cases write, and the expected
    // colours would no longer hold. The test is skipped before it creates anything.
    if (const auto system = ReadGtkIconThemeName(ReadAll("/etc/gtk-3.0/settings.ini"))) {
      GTEST_SKIP() << "this machine's GTK settings name the icon theme " << system->toStdString();
    }
    // Both themes have the same icon name in different colours, so the colour seen tells which
    // theme was used.
    MakeTheme("Adwaita", kAdwaitaGrey);
    MakeTheme("qxicons-gtk", kGtkViolet);
    // Kept for TearDown, which tells a variable that was not set (a null array) from one that was
    // set to nothing.
    configDirs_ = qgetenv("XDG_CONFIG_DIRS");
    // Points the system's settings into the test's own folder, so that the cases can write them
    // and the machine's usual folders do not take part.
    setenv("XDG_CONFIG_DIRS", QFile::encodeName(dir_.path() + "/xdg").constData(), 1);
  }
  void TearDown() override {
    ClearSettings();
    // The themes were made in the shared icon world and not in dir_, so they would stay for later
    // tests and could change what those find.
    for (const QString& folder : themes_) QDir(folder).removeRecursively();
    if (configDirs_.isNull()) {
      unsetenv("XDG_CONFIG_DIRS");
    } else {
      setenv("XDG_CONFIG_DIRS", configDirs_.constData(), 1);
    }
  }

  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that is missing reads as empty text, which names no theme.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void MakeTheme(const QString& name, std::uint32_t colour) {
    const QString root = IconWorldRoot() + "/data/icons/" + name;
    // One folder of size 16 is enough of a theme, and the icon in it needs no scaling, so the
    // colour can be compared exactly.
    WriteTestFile(root + "/index.theme",
                  "[Icon Theme]\nName=Fake\nDirectories=16x16/apps\n[16x16/apps]\nSize=16\n");
    WriteTestFile(root + "/16x16/apps/qxicons-default.png", SolidPng(16, QColor::fromRgb(colour)));
    // Noted for TearDown; a theme made without this line would be left behind.
    themes_ << root;
  }
  // ClearSettings deletes this folder with everything in it. XDG_CONFIG_HOME must therefore lead
  // to a folder of the tests and never to a real user's.
  QString UserSettings() const { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/gtk-3.0"; }
  QString SystemSettings() const { return dir_.path() + "/xdg/gtk-3.0"; }
  void WriteSettings(const QString& folder, const QByteArray& text) {
    // An empty text writes no file at all, so it stands for a user or system without settings.
    if (!text.isEmpty()) WriteTestFile(folder + "/settings.ini", text);
  }
  void ClearSettings() {
    QDir(UserSettings()).removeRecursively();
    QDir(SystemSettings()).removeRecursively();
  }

  static constexpr std::uint32_t kAdwaitaGrey = 0x606060;
  static constexpr std::uint32_t kGtkViolet = 0x8020C0;
  QByteArray configDirs_;
  QStringList themes_;
};

TEST_F(DefaultIconTheme, GtkSettingsNameTheThemeElseAdwaitaStandsIn) {
  // Spaces around the equals sign and quotes around the name, while the cases below also use the
  // bare form. Both must be understood.
  const QByteArray gtk = "[Settings]\ngtk-icon-theme-name = \"qxicons-gtk\"\n";
  const struct {
    const char* name;
    QByteArray user;
    QByteArray system;
    std::uint32_t colour;
  } cases[] = {
      {"nothing named", "", "", kAdwaitaGrey},
      {"the user's settings", gtk, "", kGtkViolet},
      {"the system's settings", "", gtk, kGtkViolet},
      {"the user's over the system's", "[Settings]\ngtk-icon-theme-name=Adwaita\n", gtk,
       kAdwaitaGrey},
      {"a theme that is not installed", "[Settings]\ngtk-icon-theme-name=qxicons-gone\n", "",
       kAdwaitaGrey},
  };
  const QString entry = Write("default.desktop", App("qxicons-default"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the files of the case before, since a case with empty text writes nothing over them.
    ClearSettings();
    WriteSettings(UserSettings(), c.user);
    WriteSettings(SystemSettings(), c.system);
    // Made anew for each case and without a theme name, so it has to find the theme from the
    // settings just written.
    GioIconSource icons;
    EXPECT_EQ(At(icons.SmallIcon(entry, 0)), Solid(c.colour));
  }
}

TEST_F(GioIcons, DrawFileIconShowsADocumentWithItsApplicationsIcon) {
  QtSurface surface(20, 20, kFaceGrey);
  // The letter has no icon of its own, so the one drawn comes from the application that opens it.
  // At (2, 2) it covers 2 to 17 in both directions, and the pixels below look at both corners and
  // just outside.
  DrawFileIcon(surface, icons_, 2, 2, Write("letter.txt", "Dear\n"), 0);
  EXPECT_EQ(surface.Pixel(2, 2), MakeColour(0xE0, 0x10, 0x10));  // the editor's red
  EXPECT_EQ(surface.Pixel(17, 17), MakeColour(0xE0, 0x10, 0x10));
  EXPECT_EQ(surface.Pixel(18, 18), kFaceGrey);
  surface.Clear(kFaceGrey);
  // With an index other than 0 the application's icon does not stand in, and the surface stays as
  // it was cleared.
  DrawFileIcon(surface, icons_, 2, 2, Write("letter.txt", "Dear\n"), 1);
  EXPECT_EQ(surface.Pixel(8, 8), kFaceGrey);
}

TEST_F(GioIcons, IconsThatNeedTheInstalledAppsAreLeftOpenWhileThoseArePutOff) {
  const QString ico = Write("a.ico", MakeIco({SolidDib(16, kRed)}));
  const QString letter = Write("letter.txt", "Dear\n");
  const struct {
    QString file;
    bool needsApps;
  } cases[] = {
      {ico, false},
      {Write("e.desktop", App("qxicons-editor")), false},
      {Bin("qxicons-editor"), true},         // by the entry that runs it
      {Bin("qxicons-themed"), true},         // an entry might run it
      {letter, true},                        // by the program that opens it
      {dir_.path() + "/Notepad.exe", true},  // a stand-in for a missing one
  };
  // Is never told to put anything off, so what it draws is the measure for the other source.
  GioIconSource fresh{QString::fromLatin1(kTestTheme)};
  icons_.PutOffInstalledApps(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QtSurface putOff(20, 20, kFaceGrey);
    // Read before drawing, because the number carries on from case to case and only its growth
    // tells something about this one.
    const int leftOpen = icons_.LeftOpen();
    // False means that the icon is still undecided and the caller should draw again later. An icon
    // that needs no installed applications is drawn at once and leaves the number alone.
    EXPECT_EQ(DrawFileIcon(putOff, icons_, 2, 2, c.file, 0), !c.needsApps);
    EXPECT_EQ(icons_.LeftOpen() > leftOpen, c.needsApps);
    if (c.needsApps) {
      // A cell left open keeps its background; no generic icon is drawn there in the meantime.
      EXPECT_EQ(putOff.Pixel(9, 9), kFaceGrey);
    }
  }
  icons_.PutOffInstalledApps(false);
  // The same source is asked for the same files again. Had it kept the open answers as final,
  // these draws would differ from those of the fresh source.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QtSurface later(20, 20, kFaceGrey);
    QtSurface unhurried(20, 20, kFaceGrey);
    EXPECT_TRUE(DrawFileIcon(later, icons_, 2, 2, c.file, 0));
    DrawFileIcon(unhurried, fresh, 2, 2, c.file, 0);
    // Whole surfaces are compared, so position and edges must agree as well as the colour.
    EXPECT_EQ(later.Image(), unhurried.Image());
  }
}

}  // namespace
}  // namespace qx
