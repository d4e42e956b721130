/*
 * Works out each change as splices, byte ranges of the old contents with the text that takes their
 * place, and merges them into new contents in one pass. The setters and removers find lines by
 * folded name, then turn the line table's offsets into ranges. The document itself is never
 * altered, so line indexes and offsets stay good while several splices are gathered. Conversion to
 * UTF-8 goes line by line instead, since there every line may change.
 */
#include "profile/ini_edit.h"

#include <vector>

namespace qx::ini {
namespace {

constexpr char kCrLf[] = "\r\n";

struct Splice {
  qsizetype begin = 0;
  qsizetype end = 0;
  QByteArray text;
};

// Splices are in file order and do not overlap.
QByteArray ApplySplices(const QByteArray& bytes, const std::vector<Splice>& splices) {
  QByteArray out;
  qsizetype grow = 0;
  // Negative when a splice removes more than it adds, so the reserve below is the exact final
  // size: "a=1" replaced by "a=22" grows by 1.
  for (const Splice& s : splices) grow += s.text.size() - (s.end - s.begin);
  out.reserve(bytes.size() + grow);
  qsizetype pos = 0;
  for (const Splice& s : splices) {
    // Copies the untouched bytes between two splices. Its length would turn negative if splices
    // overlapped or came out of order.
    out.append(QByteArrayView(bytes).sliced(pos, s.begin - pos));
    out.append(s.text);
    pos = s.end;
  }
  out.append(QByteArrayView(bytes).sliced(pos));
  return out;
}

QByteArray EntryLine(const EncodedName& key, const QByteArray& value) {
  return key.bytes + '=' + StoredValue(value);
}

// The line after which a new key goes: the last one of the section that
// carries something, so that blank lines and comments before the next
// header stay where they are.
int LastContentLine(const IniDocument& document, const IniSection& section) {
  for (int i = section.end - 1; i > section.header; --i) {
    if (document.IsContentLine(i)) return i;
  }
  return section.header;
}

Splice InsertAfterLine(const IniDocument& document, int line, const QByteArray& text) {
  const IniLine l = document.Line(line);
  // A last line without a line break would run into the new text: "a=1" followed by "b=2" must
  // become "a=1", CR LF, "b=2", CR LF.
  QByteArray inserted = l.HasTerminator() ? QByteArray() : QByteArray(kCrLf);
  inserted += text;
  inserted += kCrLf;
  return Splice{l.end, l.end, inserted};
}

Splice AppendSection(const IniDocument& document, const EncodedName& section,
                     const QByteArray& entry) {
  const int lines = document.LineCount();
  QByteArray text;
  if (lines > 0 && !document.Line(lines - 1).HasTerminator()) text += kCrLf;
  text += '[' + section.bytes + ']' + kCrLf + entry + kCrLf;
  const qsizetype end = document.Bytes().size();
  return Splice{end, end, text};
}

qsizetype LineBegin(const IniDocument& document, int line) {
  // The end of the last section is one past the last line, where the table has no entry; the
  // file's size closes the range then.
  return line < document.LineCount() ? document.Line(line).begin : document.Bytes().size();
}

}  // namespace

QByteArray StoredValue(const QByteArray& value) {
  if (value.isEmpty()) return value;
  const char first = value.front();
  const char last = value.back();
  // A lone quote character is no pair, hence the size test. The value 'x' with its quotes gains an
  // outer double pair, and reading strips only that one.
  const bool quoted = value.size() >= 2 && first == last && (first == '"' || first == '\'');
  if (IsBlank(first) || IsBlank(last) || quoted) return '"' + value + '"';
  return value;
}

QByteArray SetValue(const IniDocument& document, const EncodedName& section, const EncodedName& key,
                    const QByteArray& value) {
  const QByteArray entry = EntryLine(key, value);
  const int s = document.FindSection(section.folded);
  if (s < 0) return ApplySplices(document.Bytes(), {AppendSection(document, section, entry)});
  const std::vector<int> found = document.FindKeys(s, key.folded, true);
  if (found.empty()) {
    const IniSection& where = document.Sections()[static_cast<size_t>(s)];
    const int after = LastContentLine(document, where);
    return ApplySplices(document.Bytes(), {InsertAfterLine(document, after, entry)});
  }
  const IniLine line = document.Line(found.front());
  // Stops at contentEnd, so the line keeps its own ending, be it LF, CR LF or none.
  return ApplySplices(document.Bytes(), {Splice{line.begin, line.contentEnd, entry}});
}

std::optional<QByteArray> RemoveKey(const IniDocument& document, const QByteArray& foldedSection,
                                    const QByteArray& foldedKey) {
  const int s = document.FindSection(foldedSection);
  if (s < 0) return std::nullopt;
  // Asks for duplicates too: with only the first line gone, the next one would become the first
  // match and its value would show.
  const std::vector<int> found = document.FindKeys(s, foldedKey, false);
  if (found.empty()) return std::nullopt;
  std::vector<Splice> splices;
  for (int line : found) {
    const IniLine l = document.Line(line);
    splices.push_back(Splice{l.begin, l.end, {}});
  }
  return ApplySplices(document.Bytes(), splices);
}

std::optional<QByteArray> RemoveSection(const IniDocument& document,
                                        const QByteArray& foldedSection) {
  const std::vector<int> found = document.FindSections(foldedSection);
  if (found.empty()) return std::nullopt;
  std::vector<Splice> splices;
  for (int s : found) {
    const IniSection& section = document.Sections()[static_cast<size_t>(s)];
    // A section ends where the next header begins, so neighbours of the same name give ranges that
    // touch but do not overlap.
    splices.push_back(
        Splice{LineBegin(document, section.header), LineBegin(document, section.end), {}});
  }
  return ApplySplices(document.Bytes(), splices);
}

QByteArray ConvertToUtf8(const IniDocument& document) {
  const QByteArray& bytes = document.Bytes();
  if (document.TextEncoding() == Encoding::kUtf8) return bytes;
  QByteArray out = kUtf8Bom.toByteArray();
  // A two-byte character mostly becomes three bytes in UTF-8, which is half as much again; text
  // that needs more just makes the array grow.
  out.reserve(bytes.size() + bytes.size() / 2);
  for (int i = 0; i < document.LineCount(); ++i) {
    const IniLine line = document.Line(i);
    const QByteArrayView content = document.Content(i);
    bool valid = false;
    const QString text = Decode(document.TextEncoding(), content, &valid);
    if (valid) {
      out.append(text.toUtf8());
    } else {
      out.append(content);
    }
    out.append(QByteArrayView(bytes).sliced(line.contentEnd, line.end - line.contentEnd));
  }
  return out;
}

}  // namespace qx::ini
