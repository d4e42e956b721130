// The table of installed applications follows GIO's reports of changes:
// an entry installed or removed while the bar runs is seen once the event
// loop has delivered the report, without a table built on a timer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include "platform/gio/gio_icon_source.h"
#include "platform/gio/icon_desktop_apps.h"
#include "platform/icons_world.h"

namespace qx {
namespace {

using namespace qx::testing;

// Lets the event loop run until the table answers as wanted, or a generous
// while has passed.
std::optional<QString> AnswerOnceDelivered(DesktopApps& apps, const QString& program,
                                           const std::optional<QString>& wanted) {
  QDeadlineTimer patience(20000);
  auto answer = apps.EntryRunning(program);
  while (answer != wanted && !patience.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
    answer = apps.EntryRunning(program);
  }
  return answer;
}

TEST(DesktopAppsChanges, AnEntryInstalledOrRemovedLaterIsSeenAfterGiosReport) {
  const QString program = IconWorldRoot() + "/bin/qxicons-later";
  const QString entry = IconWorldRoot() + "/data/applications/qxicons-later.desktop";
  WriteTestFile(program, "#!/bin/sh\n", true);
  DesktopApps apps;
  ASSERT_EQ(apps.EntryRunning(program), std::nullopt);
  WriteTestFile(entry,
                ("[Desktop Entry]\nType=Application\nName=Later\nExec=" + program + "\n").toUtf8());
  EXPECT_EQ(AnswerOnceDelivered(apps, program, entry), entry);
  ASSERT_TRUE(QFile::remove(entry));
  EXPECT_EQ(AnswerOnceDelivered(apps, program, std::nullopt), std::nullopt);
  QFile::remove(program);
}

// The entry that runs a program is kept for the program, until GIO reports
// a change of the installed applications.
TEST(DesktopAppsChanges, ACommandFollowsAnEntryInstalledForItsProgramLater) {
  const QString program = IconWorldRoot() + "/bin/qxicons-command-later";
  const QString entry = IconWorldRoot() + "/data/applications/qxicons-command-later.desktop";
  WriteTestFile(program, "#!/bin/sh\n", true);
  GioIconSource icons{QString::fromLatin1(kTestTheme)};
  const auto colourOnceDelivered = [&](std::uint32_t wanted) {
    QDeadlineTimer patience(20000);
    const auto colour = [&] {
      const auto icon = icons.SmallIcon("qxicons-command-later --new", 0);
      return icon ? icon->At(8, 8) & 0xFFFFFF : 0xDEADBEEF;
    };
    auto answer = colour();
    while (answer != wanted && !patience.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
      answer = colour();
    }
    return answer;
  };
  EXPECT_EQ(colourOnceDelivered(kGenericGrey), kGenericGrey);
  WriteTestFile(entry,
                "[Desktop Entry]\nType=Application\nName=Later\n"
                "Exec=qxicons-command-later %U\nIcon=qxicons-editor\n");
  EXPECT_EQ(colourOnceDelivered(kEditorRed), kEditorRed);
  ASSERT_TRUE(QFile::remove(entry));
  EXPECT_EQ(colourOnceDelivered(kGenericGrey), kGenericGrey);
  QFile::remove(program);
}

// A document's program is kept for the document, until GIO reports that
// the default application of its type changed.
TEST(DesktopAppsChanges, ADocumentFollowsANewDefaultOfItsType) {
  const QString apps = IconWorldRoot() + "/data/applications";
  const QString defaults = IconWorldRoot() + "/config/mimeapps.list";
  const QString letter = IconWorldRoot() + "/letter-to-open.txt";
  WriteTestFile(letter, "Dear\n");
  WriteTestFile(apps + "/qxicons-writer.desktop",
                "[Desktop Entry]\nType=Application\nName=Writer\nExec=qxicons-editor --write\n"
                "MimeType=text/plain;\n");
  const auto defaultsNaming = [&](const char* app) {
    return QByteArray("[Default Applications]\ntext/plain=") + app +
           "\ninode/directory=qxicons-files.desktop\n";
  };
  GioIconSource icons;
  const auto openerOnceDelivered = [&](const QString& wanted) {
    QDeadlineTimer patience(20000);
    auto answer = icons.FindExecutable(letter);
    while (answer != wanted && !patience.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
      answer = icons.FindExecutable(letter);
    }
    return answer;
  };
  const QString editor = apps + "/qxicons-editor.desktop";
  const QString writer = apps + "/qxicons-writer.desktop";
  ASSERT_EQ(openerOnceDelivered(editor), editor);
  WriteTestFile(defaults, defaultsNaming("qxicons-writer.desktop"));
  EXPECT_EQ(openerOnceDelivered(writer), writer);
  WriteTestFile(defaults, defaultsNaming("qxicons-editor.desktop"));
  EXPECT_EQ(openerOnceDelivered(editor), editor);
  QFile::remove(writer);
  QFile::remove(letter);
}

}  // namespace
}  // namespace qx
