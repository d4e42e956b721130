#include "platform/qt/qt_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/qt/fonts.h"

namespace qx {

void PrepareApplication(QApplication& app) {
  // The program's texts are Japanese whatever the locale: so are Qt's buttons.
  auto* translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_ja"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
  InstallFontSubstitutions();
  app.setQuitOnLastWindowClosed(false);
}

}  // namespace qx
