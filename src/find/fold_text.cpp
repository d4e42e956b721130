#include "find/fold_text.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <QHash>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace qx {
namespace {

icu::UnicodeString ToIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()),
                            static_cast<int32_t>(text.size()));
}

QString FromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// One transliterator of each kind for the program's life: making one reads
// ICU's rules, far slower than using it.
std::unique_ptr<icu::Transliterator> Make(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
      icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "qxbar: ICU has no transliterator %s (%s): typed text is matched as is\n",
                 id, u_errorName(status));
    return nullptr;
  }
  return made;
}

QString Transliterate(icu::Transliterator* transliterator, const QString& text) {
  if (transliterator == nullptr) return text;
  icu::UnicodeString converted = ToIcu(text);
  transliterator->transliterate(converted);
  return FromIcu(converted);
}

icu::Transliterator* Folder() {
  static const std::unique_ptr<icu::Transliterator> folder =
      Make("Hiragana-Katakana; Fullwidth-Halfwidth");
  return folder.get();
}

icu::Transliterator* Romaji() {
  static const std::unique_ptr<icu::Transliterator> romaji = Make("Latin-Hiragana");
  return romaji.get();
}

enum class Kind { Mark, Latin, Kana, Kanji };

Kind KindOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 0xFF66 && u <= 0xFF9F) return Kind::Kana;  // half-width katakana and ｰ ﾞ ﾟ
  if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0x3040 && u <= 0x309F)) return Kind::Kana;
  if (c.isLetterOrNumber()) {
    return u < 0x0250 ? Kind::Latin : (c.script() == QChar::Script_Han ? Kind::Kanji : Kind::Latin);
  }
  return Kind::Mark;
}

bool IsLatinLetter(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }

bool HasLatinLetter(const QString& text) {
  return std::any_of(text.begin(), text.end(), IsLatinLetter);
}

bool IsVowel(QChar c) { return QStringLiteral("aeiou").contains(c); }

// Folded text read as romaji: a hyphen is the long vowel mark, as an input
// method types it. Empty when letters are left that are no kana.
QString RomajiForm(QString latin) {
  latin.replace(QLatin1Char('-'), QChar(0x30FC));
  const QString kana = FoldForMatch(Transliterate(Romaji(), latin));
  return HasLatinLetter(kana) ? QString() : kana;
}

// How many letters at the end begin a syllable not typed to its vowel yet:
// one consonant ("mem"), or two ("toky", "mash", "mits", "kitt"); 0 for none.
qsizetype UnfinishedSyllable(const QString& latin) {
  const qsizetype n = latin.size();
  if (n < 2 || !IsLatinLetter(latin.at(n - 1)) || IsVowel(latin.at(n - 1))) return 0;
  const QChar last = latin.at(n - 1);
  const QChar before = latin.at(n - 2);
  if (!IsLatinLetter(before) || IsVowel(before)) return 1;
  const bool pair = last == QLatin1Char('y') || last == QLatin1Char('h') ||
                    (before == QLatin1Char('t') && last == QLatin1Char('s')) || last == before;
  return pair && n > 2 ? 2 : 0;
}

}  // namespace

// The folding maps each character on its own, so each one that is not
// ASCII goes through the transliterators once and is then looked up: a
// whole profile folds in milliseconds.
QString FoldForMatch(const QString& text) {
  static QHash<char16_t, QString> folds;
  QString folded;
  folded.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x80) {
      folded += c;
    } else if (c.isSurrogate()) {
      folded += Transliterate(Folder(), text.mid(i, c.isHighSurrogate() ? 2 : 1));
      if (c.isHighSurrogate()) ++i;
    } else {
      auto found = folds.constFind(c.unicode());
      if (found == folds.constEnd()) {
        found = folds.insert(c.unicode(), Transliterate(Folder(), QString(c)));
      }
      folded += *found;
    }
  }
  return folded.toCaseFolded();
}

QStringList QueryForms(const QString& typed) {
  const QString folded = FoldForMatch(typed.trimmed());
  QStringList forms;
  if (folded.isEmpty()) return forms;
  forms << folded;
  if (!HasLatinLetter(folded)) return forms;
  const auto add = [&forms](const QString& form) {
    if (!form.isEmpty() && !forms.contains(form)) forms << form;
  };
  add(RomajiForm(folded));
  // "mem" of "memo": the kana before the unfinished syllable.
  if (const qsizetype tail = UnfinishedSyllable(folded)) add(RomajiForm(folded.chopped(tail)));
  return forms;
}

bool IsWordStart(const QString& folded, qsizetype at) {
  if (at <= 0) return true;
  const Kind here = KindOf(folded.at(at));
  const Kind before = KindOf(folded.at(at - 1));
  if (here == Kind::Mark) return false;
  // A voiced mark or a long vowel belongs to the kana before it.
  return here != before;
}

}  // namespace qx
