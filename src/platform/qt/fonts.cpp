#include "platform/qt/fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace qx {

QStringList InstallFontSubstitutions() {
  struct Substitution {
    const char* face;  // UTF-8
    const char* installed;
  };
  static constexpr Substitution kSubstitutions[] = {
      {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳ 明朝", "IPAMincho"},
      {"Arial", "Liberation Sans"},
  };
  QStringList missing;
  for (const Substitution& s : kSubstitutions) {
    const QString installed = QString::fromLatin1(s.installed);
    QFont::insertSubstitution(QString::fromUtf8(s.face), installed);
    if (!QFontDatabase::hasFamily(installed)) missing.append(installed);
  }
  return missing;
}

}  // namespace qx
