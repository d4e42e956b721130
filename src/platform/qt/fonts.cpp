/*
 * Registers a fixed table of font substitutions with Qt and reports which of the replacement faces
 * the font database lacks. Both functions walk the same table, so a new row serves both.
 */
#include "platform/qt/fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace qx {
namespace {

struct Substitution {
  const char* face;  // UTF-8
  // Read as Latin-1, unlike face, so other characters would be garbled.
  const char* installed;
};

constexpr Substitution kSubstitutions[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"Arial", "Liberation Sans"},
};

}  // namespace

void InstallFontSubstitutions() {
  for (const Substitution& s : kSubstitutions) {
    QFont::insertSubstitution(QString::fromUtf8(s.face), QString::fromLatin1(s.installed));
  }
}

QStringList MissingSubstituteFaces() {
  QStringList missing;
  for (const Substitution& s : kSubstitutions) {
    const QString installed = QString::fromLatin1(s.installed);
    if (!QFontDatabase::hasFamily(installed)) missing.append(installed);
  }
  return missing;
}

}  // namespace qx
