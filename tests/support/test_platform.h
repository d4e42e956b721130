#pragma once

#include <initializer_list>

// A platform for window tests: the real Qt forms engine on the offscreen
// screen, a temporary program folder, and fakes for everything that would
// reach outside the test.

#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "platform/fake/fakes.h"
#include "platform/platform.h"
#include "platform/qt/qt_desktop.h"
#include "state/shared_state.h"

namespace qx::test {

class TestDesktop : public QtDesktop {
 public:
  TestDesktop(Screen& screen, QString folder) : QtDesktop(screen), folder_(std::move(folder)) {}
  QString ProgramFolder() override { return folder_; }
  QString StateFolder() override { return folder_ + "/state"; }
  void Quit() override { ++quits; }
  bool ShowHelp(const QString& helpFile, QString* error) override {
    helpShown << helpFile;
    if (helpError && error) *error = *helpError;
    return !helpError;
  }
  // Keys taken for the whole desktop: recorded, and pressed by the test.
  std::unique_ptr<GlobalKey> GrabGlobalKey(const QString& keys, std::function<void()> pressed,
                                           QString* error) override {
    grabbedKeys << keys;
    if (grabError) {
      *error = *grabError;
      return nullptr;
    }
    pressGrabbedKey = std::move(pressed);
    return std::make_unique<GlobalKey>();
  }
  int quits = 0;
  QStringList grabbedKeys;
  std::optional<QString> grabError;
  std::function<void()> pressGrabbedKey;
  QStringList helpShown;
  std::optional<QString> helpError;  // the help cannot be shown, for this reason

 private:
  QString folder_;
};

struct TestPlatform {
  explicit TestPlatform(IconSource* iconSource = nullptr);

  QString GpIni() const { return folder.path() + "/Gp.INI"; }
  QString PgIni() const { return folder.path() + "/Pg.INI"; }

  QTemporaryDir folder;
  FakeScreen screen;
  TestDesktop desktop;
  FakeDialogs dialogs;
  FakeShell shell;
  FakeIconSource fakeIcons;
  FakeSession session;
  Platform platform;
  SharedState state;
};

// The bytes of a file, empty when it cannot be read.
QByteArray FileBytes(const QString& path);
// Writes bytes to a file, creating or replacing it.
void WriteFileBytes(const QString& path, const QByteArray& bytes);
// Text in code page 932, for fixtures and byte checks.
QByteArray Cp932(const QString& text);

// INI text in CP932 with CR LF line ends, from lines written in UTF-8.
QByteArray IniLines(std::initializer_list<const char*> lines);

}  // namespace qx::test
