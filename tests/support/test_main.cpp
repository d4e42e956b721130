// main() of every test binary: Qt on the offscreen platform unless a display
// is asked for, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/qt_app.h"

namespace {

QtMessageHandler gStandardHandler = nullptr;

// The offscreen platform has no stacking to change and says so at every raise.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text == QStringLiteral("This plugin does not support raise()")) return;
  if (gStandardHandler) gStandardHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  gStandardHandler = qInstallMessageHandler(QuietOffscreenNotes);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  qx::PrepareBeforeApplication();
  QApplication app(argc, argv);
  qx::PrepareApplication(app);
  return RUN_ALL_TESTS();
}
