#include "profile/ini_exchange.h"

#include <algorithm>
#include <vector>

namespace qx::ini {
namespace {

constexpr char kCrLf[] = "\r\n";

struct Block {
  bool exists = false;
  const IniSection* section = nullptr;
  int lastCarrying = 0;  // the last line that is not blank, the header when none
  QByteArray body;       // the lines that move, each ending in CR LF
};

Block BlockOf(const IniDocument& document, const QByteArray& folded) {
  Block block;
  const int s = document.FindSection(folded);
  if (s < 0) return block;
  block.exists = true;
  block.section = &document.Sections()[static_cast<size_t>(s)];
  block.lastCarrying = block.section->header;
  for (int i = block.section->header + 1; i < block.section->end; ++i) {
    const QByteArrayView content = document.Content(i);
    if (TrimBlanks(content).isEmpty()) continue;
    block.body += content;
    block.body += kCrLf;
    block.lastCarrying = i;
  }
  return block;
}

qsizetype LineBegin(const IniDocument& document, int line) {
  return line < document.LineCount() ? document.Line(line).begin : document.Bytes().size();
}

struct Splice {
  qsizetype begin = 0;
  qsizetype end = 0;
  QByteArray text;
};

// The target's lines replaced by the incoming ones; blank lines after its
// last entry stay, as the space before the next header. With nothing
// incoming the whole section goes.
Splice Refill(const IniDocument& document, const Block& target, const QByteArray& incoming) {
  const IniSection& s = *target.section;
  if (incoming.isEmpty()) return {LineBegin(document, s.header), LineBegin(document, s.end), {}};
  const IniLine header = document.Line(s.header);
  QByteArray text = header.HasTerminator() ? QByteArray() : QByteArray(kCrLf);
  text += incoming;
  return {header.end, LineBegin(document, target.lastCarrying + 1), text};
}

QByteArray NewSection(const EncodedName& name, const QByteArray& incoming) {
  return '[' + name.bytes + ']' + kCrLf + incoming;
}

}  // namespace

std::optional<QByteArray> ExchangeSections(const IniDocument& document, const EncodedName& first,
                                           const EncodedName& second) {
  const bool same = first.folded == second.folded;
  const Block a = BlockOf(document, first.folded);
  const Block b = same ? a : BlockOf(document, second.folded);
  std::vector<Splice> splices;
  QByteArray appended;
  // The group of a goes to b, that of b to a.
  const auto fill = [&](const Block& target, const EncodedName& name, const QByteArray& incoming) {
    if (target.exists) {
      splices.push_back(Refill(document, target, incoming));
    } else if (!incoming.isEmpty()) {
      appended += NewSection(name, incoming);
    }
  };
  fill(a, first, b.body);
  if (!same) fill(b, second, a.body);
  // Later blocks of either name were hidden behind the first; with the
  // first block gone or refilled they would show, so they go too.
  for (const QByteArray* folded : {&first.folded, &second.folded}) {
    if (same && folded == &second.folded) break;
    const std::vector<int> found = document.FindSections(*folded);
    for (size_t i = 1; i < found.size(); ++i) {
      const IniSection& later = document.Sections()[static_cast<size_t>(found[i])];
      splices.push_back({LineBegin(document, later.header), LineBegin(document, later.end), {}});
    }
  }

  // An insertion under an empty header and the removal of the section right
  // after it start at one byte: the insertion, which ends there, goes first.
  std::sort(splices.begin(), splices.end(), [](const Splice& x, const Splice& y) {
    return x.begin != y.begin ? x.begin < y.begin : x.end < y.end;
  });
  const QByteArray& bytes = document.Bytes();
  QByteArray out;
  out.reserve(bytes.size() + appended.size() + a.body.size() + b.body.size());
  qsizetype pos = 0;
  for (const Splice& s : splices) {
    out.append(QByteArrayView(bytes).sliced(pos, s.begin - pos));
    out.append(s.text);
    pos = s.end;
  }
  out.append(QByteArrayView(bytes).sliced(pos));
  if (!appended.isEmpty()) {
    if (!out.isEmpty() && !out.endsWith('\n')) out += kCrLf;
    out += appended;
  }
  if (out == bytes) return std::nullopt;
  return out;
}

}  // namespace qx::ini
