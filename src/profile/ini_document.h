#pragma once

// A profile file held as its bytes and the table of its lines; lookups
// follow the profile rules (names without regard to case, the first match
// counts), and nothing is decoded that a lookup does not need.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "profile/ini_codec.h"

namespace qx::ini {

// Space, tab, CR, vertical tab and form feed: the blanks that names and
// values lose at both ends. None of them can be the second byte of a
// double-byte character, so trimming bytes never splits one.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
QByteArrayView TrimBlanks(QByteArrayView bytes);
QString TrimBlanks(const QString& text);

// The form in which two names compare equal: blanks trimmed, JIS forms
// as code page 932's, case folded, UTF-8. Empty for an empty name, which matches nothing.
QByteArray FoldName(const QString& name);

// Where a line lies in the document's bytes.
struct IniLine {
  qsizetype begin = 0;       // first byte of the line
  qsizetype contentEnd = 0;  // first byte of its CR LF or LF
  qsizetype end = 0;         // first byte of the next line
  bool HasTerminator() const { return end != contentEnd; }
};

// A section runs from its header to the next line that begins with "[".
struct IniSection {
  int header = 0;        // line index of the header
  int end = 0;           // line index after its last line
  quint32 nameHash = 0;  // of the folded name; 0 when the header has no name or no "]"
  int keyIndex = -1;     // the index of a long section's keys, or -1
};

// Items by the hash of their name, in file order within a hash: a search
// finds the first item that can have the name and then checks the names,
// so that a collision costs time but never gives a wrong answer. Sorted
// rather than hashed again, because a file of a million names would make
// a table too large for the caches to build quickly.
class HashIndex {
 public:
  // Items come in file order; Sort follows the last.
  void Add(int item, quint32 hash) {
    entries_.push_back(static_cast<quint64>(hash) << 32 | static_cast<quint32>(item));
  }
  void Reserve(int count) { entries_.reserve(static_cast<size_t>(count)); }
  void Sort();
  // The first item with the hash, or -1.
  int First(quint32 hash) const;

 private:
  std::vector<quint64> entries_;  // hash in the high half, item in the low
};

// The folded name (see FoldName) of a name as it lies in the file, blanks
// already trimmed: straight from the bytes where they are valid text.
QByteArray FoldBytes(Encoding encoding, QByteArrayView trimmedName);

// The hash by which folded names are indexed; never 0.
quint32 NameHash(QByteArrayView folded);

// The document keeps its bytes and, per line, its offset and the hash of
// its folded key: a few bytes a line, and names are folded once, when the
// file is parsed.
class IniDocument {
 public:
  explicit IniDocument(QByteArray bytes);

  const QByteArray& Bytes() const { return bytes_; }
  Encoding TextEncoding() const { return encoding_; }
  qsizetype BodyStart() const { return bodyStart_; }  // after a byte-order mark
  int LineCount() const { return static_cast<int>(lineStarts_.size()) - 1; }
  IniLine Line(int line) const;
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
  void IndexLines();
  void IndexLongSections();
  std::vector<int> FindSections(const QByteArray& foldedName, bool firstOnly) const;
  // The last name that was folded while parsing, and its hash.
  struct LastFolded {
    QByteArrayView name;
    quint32 hash = 0;
  };
  quint32 KeyHash(QByteArrayView content, LastFolded* last) const;
  quint32 NameHashOf(QByteArrayView trimmedName, LastFolded* last) const;
  bool NameMatches(QByteArrayView trimmedName, const QByteArray& foldedName) const;
  QByteArrayView HeaderName(int line, bool* closed) const;
  static QByteArrayView KeyNameOf(QByteArrayView content);

  QByteArray bytes_;
  Encoding encoding_ = Encoding::kCp932;
  qsizetype bodyStart_ = 0;
  bool complete_ = true;
  std::vector<quint32> lineStarts_;  // one more than there are lines: the end of the last
  std::vector<quint32> keyHashes_;   // per line; 0 when it is no entry
  std::vector<IniSection> sections_;
  HashIndex sectionIndex_;
  std::vector<HashIndex> keyIndexes_;
};

}  // namespace qx::ini
