// Builds the desktop of icons_world.h before the tests of this binary run.
#include "platform/icons_world.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/icons_fixtures.h"

namespace qx::testing {
namespace {

// Owned by IconWorld: made in SetUp, deleted and set back to null in TearDown. IconWorldRoot reads
// it, so outside that span the root is an empty string.
QTemporaryDir* gWorld = nullptr;

QByteArray Script() { return "#!/bin/sh\nexit 0\n"; }

// `extra` goes in after the Icon line as it stands, so a caller passes whole key lines with their
// own "\n". They land in the [Desktop Entry] group, as no other group is opened.
QByteArray App(const QString& exec, const QString& icon, const QString& extra = QString()) {
  return ("[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec + "\nIcon=" + icon + "\n" +
          extra)
      .toUtf8();
}

QByteArray Png(int side, unsigned rgb) { return SolidPng(side, QColor::fromRgb(rgb)); }

// Googletest runs SetUp once before the first test and TearDown after the last, so the tests of
// the binary share one tree and one environment. What a test changes there is seen by the tests
// after it.
class IconWorld : public ::testing::Environment {
 public:
  void SetUp() override {
    gWorld = new QTemporaryDir();
    ASSERT_TRUE(gWorld->isValid());
    const QString root = gWorld->path();
    const QString data = root + "/data";
    const QString apps = data + "/applications";
    const QString bin = root + "/bin";
    const QString theme = data + "/icons/" + kTestTheme;

    // "qxicons tool" holds a space, so its desktop entry has to quote the path. qxicons-themed and
    // qxicons-plain get no desktop entry; the first has an icon in hicolor, the second none.
    for (const char* program :
         {"qxicons-editor", "qxicons-files", "qxicons tool", "qxicons-pathtool", "qxicons-tried",
          "qxicons-themed", "qxicons-plain", "qxicons-byid"}) {
      WriteTestFile(bin + "/" + program, Script(), true);
    }
    WriteTestFile(apps + "/qxicons-editor.desktop",
                  App("qxicons-editor %F", "qxicons-editor", "MimeType=text/plain;\n"));
    WriteTestFile(apps + "/qxicons-files.desktop",
                  App("qxicons-files", "qxicons-files", "MimeType=inode/directory;\n"));
    // The icon is an absolute path without an extension, while the file written below is
    // abs/tool.png.
    WriteTestFile(apps + "/qxicons-tool.desktop",
                  App("\"" + bin + "/qxicons tool\" --flag", root + "/abs/tool"));
    // The program is the third word here, after "env" and an assignment. The icon name carries an
    // extension, which theme names leave out.
    WriteTestFile(apps + "/qxicons-pathtool.desktop",
                  App("env A=1 qxicons-pathtool %u", "qxicons-pathtool-icon.svg"));
    // Exec starts the same program as the editor's entry; TryExec is what names qxicons-tried.
    WriteTestFile(apps + "/qxicons-tryexec.desktop",
                  App("qxicons-editor --other", "qxicons-tried-icon", "TryExec=qxicons-tried\n"));
    // Runs a wrapper of its own, so only its desktop id tells whose it is.
    WriteTestFile(root + "/opt/byid/launcher", Script(), true);
    WriteTestFile(apps + "/qxicons-byid.desktop",
                  App(root + "/opt/byid/launcher %U", "qxicons-byid-icon"));
    // The names on the right are desktop ids: the file names written under applications above.
    WriteTestFile(root + "/config/mimeapps.list",
                  "[Default Applications]\n"
                  "text/plain=qxicons-editor.desktop\n"
                  "inode/directory=qxicons-files.desktop\n");

    WriteTestFile(theme + "/index.theme",
                  "[Icon Theme]\nName=Test\nInherits=hicolor\n"
                  "Directories=48x48/apps,scalable/apps,22x22/apps,16x16/apps\n"
                  "[16x16/apps]\nSize=16\n[22x22/apps]\nSize=22\n[48x48/apps]\nSize=48\n"
                  "[scalable/apps]\nSize=48\nType=Scalable\nMinSize=8\nMaxSize=512\n");
    // The two sizes use separate colour constants, so the colour of a loaded icon tells which file
    // was taken.
    WriteTestFile(theme + "/16x16/apps/qxicons-editor.png", Png(16, kEditorRed));
    WriteTestFile(theme + "/48x48/apps/qxicons-editor.png", Png(48, kEditorLarge));
    WriteTestFile(theme + "/48x48/apps/qxicons-files.png", Png(48, kFilesGreen));
    WriteTestFile(theme + "/48x48/apps/qxicons-pathtool-icon.png", Png(48, kEditorLarge));
    WriteTestFile(theme + "/scalable/apps/qxicons-pathtool-icon.svg", SolidSvg(kPathToolYellow));
    WriteTestFile(data + "/icons/hicolor/index.theme",
                  "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps\n[16x16/apps]\nSize=16\n");
    // Written in hicolor alone, so a lookup that starts in the test theme gets here through its
    // Inherits line.
    WriteTestFile(data + "/icons/hicolor/16x16/apps/qxicons-themed.png", Png(16, kThemedMagenta));
    WriteTestFile(theme + "/16x16/apps/qxicons-byid-icon.png", Png(16, kByIdBrown));
    WriteTestFile(theme + "/16x16/apps/application-x-executable.png", Png(16, kGenericGrey));
    // Lies outside both themes, in the plain pixmaps folder.
    WriteTestFile(data + "/pixmaps/qxicons-tried-icon.xpm",
                  EncodeImage(SolidImage(16, 16, QColor::fromRgb(kTriedCyan)), "XPM"));
    WriteTestFile(root + "/abs/tool.png", Png(16, kToolOrange));
    QDir().mkpath(root + "/home");
    QDir().mkpath(root + "/sys");

    // GIO takes these at its first use, which comes after this.
    setenv("HOME", QFile::encodeName(root + "/home").constData(), 1);
    // setenv copies its value, so the temporary byte arrays may go at the end of the statement.
    setenv("XDG_DATA_HOME", QFile::encodeName(data).constData(), 1);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config").constData(), 1);
    // The system's MIME database tells text from other files.
    setenv("XDG_DATA_DIRS", QFile::encodeName(root + "/sys:/usr/share").constData(), 1);
    setenv("GIO_USE_VFS", "local", 1);
    // A desktop name would let a mimeapps.list of that desktop come before the plain one written
    // above.
    unsetenv("XDG_CURRENT_DESKTOP");
    // The test programs come first and so win over installed ones of the same name; the rest of
    // PATH still serves.
    const QByteArray path = QFile::encodeName(bin) + ":" + qgetenv("PATH");
    setenv("PATH", path.constData(), 1);
  }

  // Deleting the QTemporaryDir removes the tree from the disk.
  void TearDown() override {
    delete gWorld;
    gWorld = nullptr;
  }
};

// The initialiser registers the environment before main starts the tests. Googletest takes
// ownership of the object, so nothing here deletes it.
[[maybe_unused]] const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new IconWorld);

}  // namespace

QString IconWorldRoot() { return gWorld != nullptr ? gWorld->path() : QString(); }

// Makes the missing parent folders and replaces an earlier file of that path. A failed ASSERT
// leaves this function alone: the caller runs on with the failure recorded.
void WriteTestFile(const QString& path, const QByteArray& bytes, bool executable) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
  // chmod sets the mode outright, whatever the umask took away when the file was created.
  file.close();
  ::chmod(QFile::encodeName(path).constData(), executable ? 0755 : 0644);
}

}  // namespace qx::testing
