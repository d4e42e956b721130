#pragma once

#include <QStringList>

namespace qx {

// Maps the face names the windows ask for onto the installed faces:
// "ＭＳ ゴシック" to IPAGothic, "ＭＳ 明朝" to IPAMincho, "Arial" to Liberation
// Sans. Once per program, after the application object exists. Returns the
// installed faces that are missing (empty when all are there); a missing face
// falls back to the font system's own choice.
QStringList InstallFontSubstitutions();

}  // namespace qx
