#pragma once

#include <QStringList>

namespace qx {

// Maps the face names the windows ask for onto the installed faces:
// "ＭＳ ゴシック" to IPAGothic, "ＭＳ 明朝" to IPAMincho, "Arial" to Liberation
// Sans. Once per program, after the application object exists. It does not
// ask which faces are installed: that fills the font database, which the
// first text drawn does anyway, after the bar is on the screen. A missing
// face falls back to the font system's own choice.
void InstallFontSubstitutions();

// The faces of the substitutions that are not installed (empty when all are).
QStringList MissingSubstituteFaces();

}  // namespace qx
