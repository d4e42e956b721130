#pragma once

// A profile file held as its bytes and the table of its lines; lookups
// follow the profile rules (names without regard to case, the first match
// counts), and nothing is decoded that a lookup does not need.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <vector>

#include "profile/ini_codec.h"

namespace qx::ini {

// Space, tab, CR, vertical tab and form feed: the blanks that names and
// values lose at both ends. None of them can be the second byte of a
// double-byte character, so trimming bytes never splits one.
bool IsBlank(char c);
QByteArrayView TrimBlanks(QByteArrayView bytes);
QString TrimBlanks(const QString& text);

// The form in which two names compare equal: blanks trimmed, JIS forms
// as code page 932's, case folded, UTF-8. Empty for an empty name, which matches nothing.
QByteArray FoldName(const QString& name);

struct IniLine {
  qsizetype begin = 0;       // first byte of the line
  qsizetype contentEnd = 0;  // first byte of its CR LF or LF
  qsizetype end = 0;         // first byte of the next line
  bool HasTerminator() const { return end != contentEnd; }
};

// A section runs from its header to the next line that begins with "[".
struct IniSection {
  int header = 0;  // line index of the header
  int end = 0;     // line index after its last line
};

class IniDocument {
 public:
  explicit IniDocument(QByteArray bytes);

  const QByteArray& Bytes() const { return bytes_; }
  Encoding TextEncoding() const { return encoding_; }
  qsizetype BodyStart() const { return bodyStart_; }  // after a byte-order mark
  const std::vector<IniLine>& Lines() const { return lines_; }
  const std::vector<IniSection>& Sections() const { return sections_; }
  QByteArrayView Content(int line) const;
  // False when the file has more than kMaxLines lines; only the first of
  // them are in the table then, and the store treats the file as too large.
  bool Complete() const { return complete_; }

  // The first section of that folded name, or -1.
  int FindSection(const QByteArray& foldedName) const;
  // Every section of that folded name, in file order.
  std::vector<int> FindSections(const QByteArray& foldedName) const;
  // Line indexes of the entries of that folded key in the section, in order.
  std::vector<int> FindKeys(int section, const QByteArray& foldedKey, bool firstOnly) const;
  // The bytes after the first "=" of an entry line, untrimmed.
  QByteArrayView RawValue(int line) const;
  // Whether the line carries something: neither blank nor a ";" comment.
  bool IsContentLine(int line) const;

 private:
  void SplitLines();
  void IndexSections();
  bool NameMatches(QByteArrayView trimmedName, const QByteArray& foldedName) const;
  QByteArrayView HeaderName(int line, bool* closed) const;

  QByteArray bytes_;
  Encoding encoding_ = Encoding::kCp932;
  qsizetype bodyStart_ = 0;
  bool complete_ = true;
  std::vector<IniLine> lines_;
  std::vector<IniSection> sections_;
  QHash<QByteArray, int> firstSection_;
};

}  // namespace qx::ini
