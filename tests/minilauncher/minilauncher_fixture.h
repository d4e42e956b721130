#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>

#include "minilauncher/form_app.h"
#include "minilauncher/form_settei.h"
#include "support/driver.h"
#include "support/test_platform.h"

namespace qx::test {

inline constexpr int kBarLeftPixels = 196;  // (1024 - 632) / 2, where the bar sits
inline constexpr Colour kRed = 0x0000FF;
inline constexpr Colour kGreen = 0x00FF00;
inline constexpr Colour kBlue = 0xFF0000;

// Gp.INI text in CP932 with CR LF line ends, from lines.
inline QByteArray IniBytes(std::initializer_list<QString> lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += Cp932(line) + "\r\n";
  return bytes;
}

// A bar-sized window at the bar's place and a mini launcher hanging from it.
class MiniLauncherTest : public ::testing::Test {
 protected:
  MiniLauncherTest() { UseShell(test.shell); }

  void SetUp() override {
    bar = test.desktop.CreateForm(barEvents);
    bar->SetBorderStyle(BorderStyle::None);
    bar->Move(kBarLeftPixels * 15, 0, 632 * 15, 20 * 15);
    bar->Show();
    test.state.gGpIni = test.GpIni();
  }

  void UseShell(Shell& shell) {
    platform = std::make_unique<Platform>(
        Platform{test.desktop, test.screen, test.dialogs, shell, test.fakeIcons, test.session});
  }

  // Opens the mini launcher of group key tool from bar slot, as the bar does.
  void Open(const QString& tool, int slot, const QByteArray& gpIni = {}) {
    if (!gpIni.isEmpty()) WriteFileBytes(test.GpIni(), gpIni);
    test.state.gTool = tool;
    test.state.gGroupHit = slot;
    app = std::make_unique<FormApp>(*platform, test.state, *bar);
    app->closeTip = [this] { ++tipClosings; };
    app->Load();
    app->Window().SetTopmost(true);
    test.state.gGroupHit = 0;
  }

  Form& Window() { return app->Window(); }
  Colour At(int x, int y) { return PixelAt(Window(), x, y); }
  static int RowY(int row) { return 18 * row + 9; }
  void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Click(Window(), 9, RowY(row), button, modifiers);
  }
  void ClickNextFive() { Click(Window(), 14, 14); }
  void ClickPreviousFive() { Click(Window(), 5, 14); }

  // Every pixel of the icon box of row has the colour.
  bool IconBoxIs(int row, Colour colour) {
    for (int y = IconBoxTop(row); y <= IconBoxTop(row) + 15; ++y) {
      for (int x = 2; x <= 17; ++x) {
        if (At(x, y) != colour) return false;
      }
    }
    return true;
  }

  // Opens the settings dialog of row with a click and runs inside while it is
  // open; whatever inside leaves open is closed afterwards.
  void WithSettings(int row, const std::function<void(FormSettei&)>& inside,
                    Qt::MouseButton button = Qt::RightButton) {
    bool ran = false;
    int polls = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      FormSettei* dialog = app ? app->Settei() : nullptr;
      if (dialog == nullptr || !dialog->Window().IsVisible()) {
        if (++polls > 100000) poll.stop();
        return;
      }
      poll.stop();
      ran = true;
      struct Closer {
        FormSettei& dialog;
        ~Closer() { dialog.Window().Unload(); }
      } closer{*dialog};
      inside(*dialog);
    });
    poll.start();
    ClickRow(row, button);
    poll.stop();
    EXPECT_TRUE(ran) << "the settings dialog did not open";
  }

  TestPlatform test;
  std::unique_ptr<Platform> platform;
  FormEvents barEvents;
  std::unique_ptr<Form> bar;
  std::unique_ptr<FormApp> app;
  int tipClosings = 0;
};

}  // namespace qx::test

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
