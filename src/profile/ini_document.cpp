#include "profile/ini_document.h"

#include <cstring>

#include "profile/ini_limits.h"

namespace qx::ini {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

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

IniDocument::IniDocument(QByteArray bytes) : bytes_(std::move(bytes)) {
  if (QByteArrayView(bytes_).startsWith(kUtf8Bom)) {
    encoding_ = Encoding::kUtf8;
    bodyStart_ = kUtf8Bom.size();
  }
  SplitLines();
  IndexSections();
}

void IniDocument::SplitLines() {
  const char* data = bytes_.constData();
  const qsizetype size = bytes_.size();
  qsizetype pos = bodyStart_;
  while (pos < size) {
    if (static_cast<qsizetype>(lines_.size()) == kMaxLines) {
      complete_ = false;
      return;
    }
    const void* found = std::memchr(data + pos, '\n', static_cast<size_t>(size - pos));
    IniLine line;
    line.begin = pos;
    if (found == nullptr) {
      line.contentEnd = line.end = size;
    } else {
      const qsizetype lf = static_cast<const char*>(found) - data;
      line.end = lf + 1;
      line.contentEnd = (lf > pos && data[lf - 1] == '\r') ? lf - 1 : lf;
    }
    lines_.push_back(line);
    pos = line.end;
  }
}

void IniDocument::IndexSections() {
  const int count = static_cast<int>(lines_.size());
  for (int i = 0; i < count; ++i) {
    const QByteArrayView content = Content(i);
    if (content.isEmpty() || content[0] != '[') continue;
    if (!sections_.empty()) sections_.back().end = i;
    sections_.push_back(IniSection{i, count});
    bool closed = false;
    const QByteArrayView name = HeaderName(i, &closed);
    if (!closed || name.isEmpty()) continue;
    const QByteArray folded =
        IsAscii(name) ? name.toByteArray().toLower() : FoldName(Decode(encoding_, name));
    if (!firstSection_.contains(folded))
      firstSection_.insert(folded, static_cast<int>(sections_.size()) - 1);
  }
}

QByteArrayView IniDocument::Content(int line) const {
  const IniLine& l = lines_[static_cast<size_t>(line)];
  return QByteArrayView(bytes_).sliced(l.begin, l.contentEnd - l.begin);
}

QByteArrayView IniDocument::HeaderName(int line, bool* closed) const {
  const QByteArrayView inner = Content(line).sliced(1);
  const qsizetype close = FindAsciiChar(encoding_, inner, ']');
  *closed = close >= 0;
  return *closed ? TrimBlanks(inner.first(close)) : QByteArrayView();
}

bool IniDocument::NameMatches(QByteArrayView trimmedName, const QByteArray& foldedName) const {
  if (IsAscii(trimmedName)) {
    if (trimmedName.size() != foldedName.size()) return false;
    for (qsizetype i = 0; i < trimmedName.size(); ++i) {
      if (AsciiLower(trimmedName[i]) != foldedName[i]) return false;
    }
    return true;
  }
  return FoldName(Decode(encoding_, trimmedName)) == foldedName;
}

int IniDocument::FindSection(const QByteArray& foldedName) const {
  if (foldedName.isEmpty()) return -1;
  return firstSection_.value(foldedName, -1);
}

std::vector<int> IniDocument::FindSections(const QByteArray& foldedName) const {
  std::vector<int> found;
  if (FindSection(foldedName) < 0) return found;
  for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
    bool closed = false;
    const QByteArrayView name = HeaderName(sections_[static_cast<size_t>(s)].header, &closed);
    if (closed && NameMatches(name, foldedName)) found.push_back(s);
  }
  return found;
}

std::vector<int> IniDocument::FindKeys(int section, const QByteArray& foldedKey,
                                       bool firstOnly) const {
  std::vector<int> found;
  if (foldedKey.isEmpty()) return found;
  const IniSection& s = sections_[static_cast<size_t>(section)];
  for (int i = s.header + 1; i < s.end; ++i) {
    if (!IsContentLine(i)) continue;
    const QByteArrayView content = Content(i);
    const qsizetype equals = content.indexOf('=');
    if (equals < 0 || !NameMatches(TrimBlanks(content.first(equals)), foldedKey)) continue;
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
