// Random file contents and an exchange of two sections of chosen names.
// Whatever the file holds, the first blocks of the two names trade their
// non-blank lines in order, no other section reads differently, a second
// exchange gives back what the first file read as, and the file grows by
// no more than the lines and headers the exchange writes.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "profile/ini_codec.h"
#include "profile/ini_document.h"
#include "profile/ini_edit.h"
#include "profile/ini_exchange.h"

namespace {

using qx::ini::EncodedName;
using qx::ini::IniDocument;

// Names that differ in case, spelling and width, and one that is no group.
const char16_t* const kNames[] = {u"Gp1", u"gp1", u"Gp2", u"Gp5", u"Gp6", u"Gp7", u"表", u"Other"};
constexpr int kNameCount = sizeof(kNames) / sizeof(kNames[0]);

void Check(bool promiseKept) {
  if (!promiseKept) std::abort();
}

using Lines = std::vector<QByteArray>;

// What a reader sees of a file: for every section name, by its folded form,
// the non-blank lines of the first block of that name in order.
std::map<QByteArray, Lines> Reading(const IniDocument& document) {
  std::map<QByteArray, Lines> reading;
  for (const qx::ini::IniSection& section : document.Sections()) {
    const QByteArrayView inner = document.Content(section.header).sliced(1);
    const qsizetype close = qx::ini::FindAsciiChar(document.TextEncoding(), inner, ']');
    if (close < 0) continue;
    const QByteArray folded =
        qx::ini::FoldBytes(document.TextEncoding(), qx::ini::TrimBlanks(inner.first(close)));
    if (folded.isEmpty() || reading.contains(folded)) continue;
    Lines& lines = reading[folded];
    for (int i = section.header + 1; i < section.end; ++i) {
      const QByteArrayView content = document.Content(i);
      if (!qx::ini::TrimBlanks(content).isEmpty()) lines.push_back(content.toByteArray());
    }
  }
  return reading;
}

Lines LinesOf(const std::map<QByteArray, Lines>& reading, const QByteArray& folded) {
  const auto found = reading.find(folded);
  return found == reading.end() ? Lines() : found->second;
}

// A reading without the two names.
std::map<QByteArray, Lines> Others(std::map<QByteArray, Lines> reading, const QByteArray& a,
                                   const QByteArray& b) {
  reading.erase(a);
  reading.erase(b);
  return reading;
}

// A section that is only a header reads as a missing one.
std::map<QByteArray, Lines> WithoutEmpty(std::map<QByteArray, Lines> reading) {
  std::erase_if(reading, [](const auto& item) { return item.second.empty(); });
  return reading;
}

qsizetype LineCount(const Lines& lines) { return static_cast<qsizetype>(lines.size()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const QString first = QString::fromUtf16(kNames[data[0] % kNameCount]);
  const QString second = QString::fromUtf16(kNames[(data[0] / kNameCount) % kNameCount]);
  const IniDocument before(
      QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
  const auto firstBytes = qx::ini::Encode(before.TextEncoding(), first);
  const auto secondBytes = qx::ini::Encode(before.TextEncoding(), second);
  if (!firstBytes || !secondBytes) return 0;
  const EncodedName a{qx::ini::FoldName(first), *firstBytes};
  const EncodedName b{qx::ini::FoldName(second), *secondBytes};

  const auto exchanged = qx::ini::ExchangeSections(before, a, b);
  const IniDocument after(exchanged.value_or(before.Bytes()));
  const auto read = Reading(before);
  const auto readAfter = Reading(after);
  if (a.folded == b.folded) {
    Check(WithoutEmpty(readAfter) == WithoutEmpty(read));
    return 0;
  }

  Check(LinesOf(readAfter, a.folded) == LinesOf(read, b.folded));
  Check(LinesOf(readAfter, b.folded) == LinesOf(read, a.folded));
  Check(Others(readAfter, a.folded, b.folded) == Others(read, a.folded, b.folded));

  // New lines end in CR LF, one may close a last line, and a missing
  // section gets its header.
  const qsizetype moved = LineCount(LinesOf(read, a.folded)) + LineCount(LinesOf(read, b.folded));
  const qsizetype headers = 2 * (a.bytes.size() + b.bytes.size() + 4);
  Check(after.Bytes().size() <= before.Bytes().size() + moved + 2 + headers);
  Check(after.LineCount() <= before.LineCount() + 3);
  Check(after.Complete());

  const auto back = qx::ini::ExchangeSections(after, a, b);
  const IniDocument again(back.value_or(after.Bytes()));
  Check(WithoutEmpty(Reading(again)) == WithoutEmpty(read));
  return 0;
}
