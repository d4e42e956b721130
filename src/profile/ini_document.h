#pragma once

// A profile file held as its bytes and the table of its lines; lookups
// follow the profile rules (names without regard to case, the first match
// counts), and nothing is decoded that a lookup does not need.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <bit>
#include <memory>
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
// so that a collision costs time but never gives a wrong answer. The items
// lie in buckets by the high bits of their hash, placed in one counting
// pass: a million names build in a few milliseconds, where hashing them
// into a table or sorting them would scatter over more memory than the
// caches hold, and a search reads one bucket of at most about a thousand.
class HashIndex {
 public:
  // forEachItem(add) calls add(item, hash) for every item in file order;
  // it is called twice, to count and to place. count: at most how many.
  template <typename ForEachItem>
  void Build(int count, const ForEachItem& forEachItem);
  // The first item with the hash, or -1.
  int First(quint32 hash) const;

 private:
  size_t Bucket(quint32 hash) const {
    return bucketBits_ == 0 ? 0 : static_cast<size_t>(hash >> (32 - bucketBits_));
  }

  int bucketBits_ = 0;
  std::vector<quint32> bucketStarts_;   // one more than there are buckets
  std::unique_ptr<quint64[]> entries_;  // hash in the high half, item in the low
};

template <typename ForEachItem>
void HashIndex::Build(int count, const ForEachItem& forEachItem) {
  // Buckets of about sixteen items, and no more than a thousand of them,
  // which the placing pass can fill without running out of cache.
  constexpr int kMaxBucketBits = 10;
  const int countBits = std::bit_width(static_cast<unsigned>(std::max(count, 0)));
  bucketBits_ = std::clamp(countBits - 4, 0, kMaxBucketBits);
  bucketStarts_.assign((size_t{1} << bucketBits_) + 1, 0);
  forEachItem([this](int, quint32 hash) { ++bucketStarts_[Bucket(hash) + 1]; });
  for (size_t b = 1; b < bucketStarts_.size(); ++b) bucketStarts_[b] += bucketStarts_[b - 1];
  // Not filled first: the placing pass writes every entry.
  entries_ = std::make_unique_for_overwrite<quint64[]>(bucketStarts_.back());
  std::vector<quint32> next(bucketStarts_.begin(), bucketStarts_.end() - 1);
  forEachItem([this, &next](int item, quint32 hash) {
    entries_[next[Bucket(hash)]++] = static_cast<quint64>(hash) << 32 | static_cast<quint32>(item);
  });
}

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
  // The trimmed name of a header line; closed says whether it has its "]".
  QByteArrayView HeaderName(int line, bool* closed) const;
  // The trimmed key of an entry line's content, empty when it has no "=".
  static QByteArrayView KeyNameOf(QByteArrayView content);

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
