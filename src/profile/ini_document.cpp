#include "profile/ini_document.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "profile/ini_limits.h"

namespace qx::ini {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

QByteArrayView TrimBlanks(QByteArrayView bytes) {
  qsizetype begin = 0;
  qsizetype end = bytes.size();
  while (begin < end && IsBlank(bytes[begin])) ++begin;
  while (end > begin && IsBlank(bytes[end - 1])) --end;
  return bytes.sliced(begin, end - begin);
}

QString TrimBlanks(const QString& text) {
  const auto blank = [](QChar c) {
    return c.unicode() < 0x80 && IsBlank(static_cast<char>(c.unicode()));
  };
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && blank(text.at(begin))) ++begin;
  while (end > begin && blank(text.at(end - 1))) --end;
  return text.sliced(begin, end - begin);
}

QByteArray FoldName(const QString& name) {
  return MicrosoftForms(TrimBlanks(name)).toCaseFolded().toUtf8();
}

namespace {

// Offsets are 32 bits: a file is never near 4 GiB (kMaxFileBytes).
constexpr qsizetype kMaxOffset = std::numeric_limits<quint32>::max();

// A section with more lines than this finds its keys through an index; a
// shorter one is scanned, which costs less than an index would.
constexpr int kLongSectionLines = 64;

// The scratch buffer of one thread for the names it folds.
std::string& FoldScratch() {
  thread_local std::string scratch;
  return scratch;
}

void FoldInto(Encoding encoding, QByteArrayView trimmedName, std::string* out) {
  out->clear();
  if (AppendFolded(encoding, trimmedName, out)) return;
  const QByteArray folded = FoldName(Decode(encoding, trimmedName));
  out->assign(folded.constData(), static_cast<size_t>(folded.size()));
}

constexpr quint64 kOnes = 0x0101010101010101;

// The bytes of a word that equal the wanted one, each marked by its high
// bit (exactly: no false marks after a match, unlike the shorter test).
quint64 MatchingBytes(quint64 word, char wanted) {
  const quint64 diff = word ^ (static_cast<unsigned char>(wanted) * kOnes);
  const quint64 low7 = 0x7F * kOnes;
  return ~(((diff & low7) + low7) | diff | low7);
}

// The lines of a file judged by its first part, a little more than that
// part's share so that a file of even lines is reserved for once; counting
// them all would cost a tenth of the parse.
qsizetype LikelyLineCount(QByteArrayView body) {
  constexpr qsizetype kSampleBytes = 64 * 1024;
  const QByteArrayView sample = body.first(std::min(body.size(), kSampleBytes));
  const auto sampleLines = static_cast<double>(sample.count('\n') + 1);
  const double likely = sampleLines * static_cast<double>(body.size()) /
                        static_cast<double>(std::max<qsizetype>(sample.size(), 1)) * 1.05;
  return std::min(static_cast<qsizetype>(likely) + 1, kMaxLines + 1);
}

// Gives back the unused end of a table that was reserved for more, when it
// is large enough to matter; copying for a little would cost more.
template <typename T>
void ShrinkIfWasteful(std::vector<T>& table) {
  if (table.capacity() > table.size() + table.size() / 8) table.shrink_to_fit();
}

// Up to eight bytes, the first in the low byte; zeros after the end.
quint64 LoadWord(const char* data, qsizetype length) {
  quint64 word = 0;
  if (length >= 8) {
    std::memcpy(&word, data, 8);
    return qFromLittleEndian(word);
  }
  for (qsizetype i = 0; i < length; ++i)
    word |= static_cast<quint64>(static_cast<unsigned char>(data[i])) << (8 * i);
  return word;
}

// The first place of the byte from a place on, or -1; eight bytes a step,
// as the names before the "=" of a line are short and a call costs more.
qsizetype FindByte(QByteArrayView bytes, qsizetype from, char wanted) {
  const char* data = bytes.data();
  const qsizetype size = bytes.size();
  qsizetype pos = from;
  for (; pos + 8 <= size; pos += 8) {
    const quint64 marks = MatchingBytes(LoadWord(data + pos, 8), wanted);
    if (marks != 0) return pos + std::countr_zero(marks) / 8;
  }
  for (; pos < size; ++pos) {
    if (data[pos] == wanted) return pos;
  }
  return -1;
}

// Whether two names have the same bytes: short names are compared in
// words, as a call costs more than the comparison.
bool SameBytes(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return std::memcmp(a.data(), b.data(), static_cast<size_t>(a.size())) == 0;
  const qsizetype head = std::min<qsizetype>(a.size(), 8);
  const qsizetype tail = a.size() - head;
  return LoadWord(a.data(), head) == LoadWord(b.data(), head) &&
         LoadWord(a.data() + head, tail) == LoadWord(b.data() + head, tail);
}

// A-Z to a-z in eight bytes at once; other bytes, non-ASCII ones among
// them, stay.
quint64 AsciiLowerWord(quint64 word) {
  const quint64 low7 = word & (0x7F * kOnes);
  const quint64 fromA = low7 + (0x80 - 'A') * kOnes;
  const quint64 pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;
  const quint64 upper = fromA & ~pastZ & ~word & (0x80 * kOnes);
  return word | (upper >> 2);
}

// Eight bytes a step, so that hashing every key of a file costs little.
// With lowering, the hash of an ASCII name is that of its folded form.
quint32 HashWords(QByteArrayView bytes, bool lower, quint64* highBits) {
  NameHasher hasher;
  quint64 seen = 0;
  for (qsizetype pos = 0; pos < bytes.size(); pos += 8) {
    const qsizetype left = bytes.size() - pos;
    quint64 word = LoadWord(bytes.data() + pos, left);
    seen |= word;
    if (lower) word = AsciiLowerWord(word);
    if (left >= 8) {
      hasher.AddWord(word);
    } else {
      hasher.AddTail(word, static_cast<int>(left));
    }
  }
  *highBits = seen & (0x80 * kOnes);
  return hasher.Finish();
}

}  // namespace

quint32 NameHash(QByteArrayView folded) {
  quint64 highBits = 0;
  return HashWords(folded, false, &highBits);
}

QByteArray FoldBytes(Encoding encoding, QByteArrayView trimmedName) {
  std::string& folded = FoldScratch();
  FoldInto(encoding, trimmedName, &folded);
  return QByteArray(folded.data(), static_cast<qsizetype>(folded.size()));
}

int HashIndex::First(quint32 hash) const {
  if (bucketStarts_.empty()) return -1;
  const size_t bucket = Bucket(hash);
  for (quint32 e = bucketStarts_[bucket]; e < bucketStarts_[bucket + 1]; ++e) {
    if ((entries_[e] >> 32) == hash) return static_cast<int>(entries_[e] & 0xFFFFFFFFu);
  }
  return -1;
}

IniDocument::IniDocument(QByteArray bytes) : bytes_(std::move(bytes)) {
  if (QByteArrayView(bytes_).startsWith(kUtf8Bom)) {
    encoding_ = Encoding::kUtf8;
    bodyStart_ = kUtf8Bom.size();
  }
  SplitLines();
  IndexLines();
  IndexLongSections();
}

void IniDocument::SplitLines() {
  const qsizetype size = bytes_.size();
  if (size > kMaxOffset) {
    complete_ = false;
    lineStarts_.push_back(0);
    return;
  }
  const QByteArrayView body = QByteArrayView(bytes_).sliced(bodyStart_);
  lineStarts_.reserve(static_cast<size_t>(LikelyLineCount(body)) + 1);
  if (!body.isEmpty()) lineStarts_.push_back(static_cast<quint32>(bodyStart_));
  // The start of each next line; the one after the last line that fits
  // ends the table.
  const char* data = body.data();
  qsizetype pos = 0;
  while (static_cast<qsizetype>(lineStarts_.size()) <= kMaxLines) {
    const void* end = std::memchr(data + pos, '\n', static_cast<size_t>(body.size() - pos));
    if (end == nullptr) break;
    pos = static_cast<const char*>(end) - data + 1;
    lineStarts_.push_back(static_cast<quint32>(bodyStart_ + pos));
  }
  const qsizetype tableEnd = lineStarts_.empty() ? bodyStart_ : lineStarts_.back();
  if (tableEnd < size) {
    // A last line without a line end ends with the file, unless it is one too many.
    if (static_cast<qsizetype>(lineStarts_.size()) <= kMaxLines) {
      lineStarts_.push_back(static_cast<quint32>(size));
    } else {
      complete_ = false;
    }
  }
  if (lineStarts_.empty()) lineStarts_.push_back(static_cast<quint32>(size));
  ShrinkIfWasteful(lineStarts_);
}

void IniDocument::IndexLines() {
  const int count = LineCount();
  keyHashes_.reserve(static_cast<size_t>(count));
  LastFolded last;
  for (int i = 0; i < count; ++i) {
    const QByteArrayView content = Content(i);
    if (content.isEmpty() || content[0] != '[') {
      keyHashes_.push_back(KeyHash(content, &last));
      continue;
    }
    keyHashes_.push_back(0);
    if (!sections_.empty()) sections_.back().end = i;
    IniSection section{i, count};
    bool closed = false;
    const QByteArrayView name = HeaderName(i, &closed);
    if (closed && !name.isEmpty()) section.nameHash = NameHashOf(name, &last);
    sections_.push_back(section);
  }
  sections_.shrink_to_fit();
  sectionIndex_.Build(static_cast<int>(sections_.size()), [this](const auto& add) {
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
      const quint32 hash = sections_[static_cast<size_t>(s)].nameHash;
      if (hash != 0) add(s, hash);
    }
  });
}

void IniDocument::IndexLongSections() {
  for (IniSection& section : sections_) {
    if (section.end - section.header <= kLongSectionLines) continue;
    HashIndex keys;
    keys.Build(section.end - section.header, [this, &section](const auto& add) {
      quint32 previous = 0;  // a run of one key is added once
      for (int i = section.header + 1; i < section.end; ++i) {
        const quint32 hash = keyHashes_[static_cast<size_t>(i)];
        if (hash != 0 && hash != previous) add(i, hash);
        if (hash != 0) previous = hash;
      }
    });
    section.keyIndex = static_cast<int>(keyIndexes_.size());
    keyIndexes_.push_back(std::move(keys));
  }
}

// The rules of IsContentLine and KeyNameOf in one pass over the line.
quint32 IniDocument::KeyHash(QByteArrayView content, LastFolded* last) const {
  const char* data = content.data();
  const qsizetype size = content.size();
  qsizetype start = 0;
  while (start < size && IsBlank(data[start])) ++start;
  if (start == size || data[start] == ';') return 0;
  qsizetype end = FindByte(content, start, '=');
  if (end < 0) return 0;
  while (end > start && IsBlank(data[end - 1])) --end;
  return end == start ? 0 : NameHashOf(content.sliced(start, end - start), last);
}

quint32 IniDocument::NameHashOf(QByteArrayView trimmedName, LastFolded* last) const {
  // Most names are ASCII, and a name that starts otherwise is seldom.
  if (static_cast<unsigned char>(trimmedName[0]) < 0x80) {
    quint64 highBits = 0;
    const quint32 asciiHash = HashWords(trimmedName, true, &highBits);
    if (highBits == 0) return asciiHash;
  }
  // Folding costs more: a name the same as the last one is not folded again.
  if (SameBytes(trimmedName, last->name)) return last->hash;
  quint32 hash = 0;
  if (!HashFolded(encoding_, trimmedName, &hash)) {
    std::string& folded = FoldScratch();
    FoldInto(encoding_, trimmedName, &folded);
    hash = NameHash(QByteArrayView(folded.data(), static_cast<qsizetype>(folded.size())));
  }
  *last = {trimmedName, hash};
  return hash;
}

IniLine IniDocument::Line(int line) const {
  const auto index = static_cast<size_t>(line);
  IniLine l;
  l.begin = lineStarts_[index];
  l.end = lineStarts_[index + 1];
  l.contentEnd = l.end;
  const char* data = bytes_.constData();
  if (l.contentEnd > l.begin && data[l.contentEnd - 1] == '\n') {
    --l.contentEnd;
    if (l.contentEnd > l.begin && data[l.contentEnd - 1] == '\r') --l.contentEnd;
  }
  return l;
}

QByteArrayView IniDocument::Content(int line) const {
  const IniLine l = Line(line);
  return QByteArrayView(bytes_).sliced(l.begin, l.contentEnd - l.begin);
}

QByteArrayView IniDocument::HeaderName(int line, bool* closed) const {
  const QByteArrayView inner = Content(line).sliced(1);
  const qsizetype close = FindAsciiChar(encoding_, inner, ']');
  *closed = close >= 0;
  return *closed ? TrimBlanks(inner.first(close)) : QByteArrayView();
}

QByteArrayView IniDocument::KeyNameOf(QByteArrayView content) {
  const qsizetype equals = content.indexOf('=');
  return equals < 0 ? QByteArrayView() : TrimBlanks(content.first(equals));
}

bool IniDocument::NameMatches(QByteArrayView trimmedName, const QByteArray& foldedName) const {
  if (IsAscii(trimmedName)) {
    if (trimmedName.size() != foldedName.size()) return false;
    for (qsizetype i = 0; i < trimmedName.size(); ++i) {
      if (AsciiLower(trimmedName[i]) != foldedName[i]) return false;
    }
    return true;
  }
  std::string& folded = FoldScratch();
  FoldInto(encoding_, trimmedName, &folded);
  return QByteArrayView(folded.data(), static_cast<qsizetype>(folded.size())) == foldedName;
}

int IniDocument::FindSection(const QByteArray& foldedName) const {
  const std::vector<int> found = FindSections(foldedName, true);
  return found.empty() ? -1 : found.front();
}

std::vector<int> IniDocument::FindSections(const QByteArray& foldedName) const {
  return FindSections(foldedName, false);
}

std::vector<int> IniDocument::FindSections(const QByteArray& foldedName, bool firstOnly) const {
  std::vector<int> found;
  if (foldedName.isEmpty()) return found;
  const quint32 hash = NameHash(foldedName);
  const auto sectionHash = [this](int s) { return sections_[static_cast<size_t>(s)].nameHash; };
  const int first = sectionIndex_.First(hash);
  if (first < 0) return found;
  for (int s = first; s < static_cast<int>(sections_.size()); ++s) {
    if (sectionHash(s) != hash) continue;
    bool closed = false;
    if (!NameMatches(HeaderName(sections_[static_cast<size_t>(s)].header, &closed), foldedName))
      continue;
    found.push_back(s);
    if (firstOnly) break;
  }
  return found;
}

std::vector<int> IniDocument::FindKeys(int section, const QByteArray& foldedKey,
                                       bool firstOnly) const {
  std::vector<int> found;
  if (foldedKey.isEmpty()) return found;
  const quint32 hash = NameHash(foldedKey);
  const IniSection& s = sections_[static_cast<size_t>(section)];
  int from = s.header + 1;
  if (s.keyIndex >= 0) {
    from = keyIndexes_[static_cast<size_t>(s.keyIndex)].First(hash);
    if (from < 0) return found;
  }
  for (int i = from; i < s.end; ++i) {
    if (keyHashes_[static_cast<size_t>(i)] != hash ||
        !NameMatches(KeyNameOf(Content(i)), foldedKey))
      continue;
    found.push_back(i);
    if (firstOnly) break;
  }
  return found;
}

QByteArrayView IniDocument::RawValue(int line) const {
  const QByteArrayView content = Content(line);
  return content.sliced(content.indexOf('=') + 1);
}

bool IniDocument::IsContentLine(int line) const {
  const QByteArrayView trimmed = TrimBlanks(Content(line));
  return !trimmed.isEmpty() && trimmed[0] != ';';
}

}  // namespace qx::ini
