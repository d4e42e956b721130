#pragma once

#include <QByteArray>
#include <QString>

namespace qx {

// The code page 932 form of a text, as the platform's drawing and profile
// calls receive it: a character the code page cannot hold becomes "?".
QByteArray ToCp932(const QString& text);

// How many bytes the code page 932 form of a text has: one for a half-width
// character, two for a full-width one.
int Cp932ByteCount(const QString& text);

}  // namespace qx
