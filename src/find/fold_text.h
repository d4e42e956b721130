#pragma once

#include <QString>
#include <QStringList>

namespace qx {

// Titles and typed text in the one form they are compared in: hiragana as
// katakana, full-width letters, digits and katakana as half-width, letters
// in lower case (ICU's transliterators do the work).
QString FoldForMatch(const QString& text);

// The folded forms of what the user typed: as typed, and, when it holds
// Latin letters, read as romaji typed before conversion (Latin-Hiragana),
// a last unfinished syllable ("mem" of "memo") left off.
QStringList QueryForms(const QString& typed);

// Where a word of folded text begins: its first character, after a blank or
// a mark, and where the kind of character changes (Latin and digits, kana,
// kanji), as in "秀丸ｴﾃﾞｨﾀ" or "ｴﾃﾞｨﾀ2".
bool IsWordStart(const QString& folded, qsizetype at);

}  // namespace qx
