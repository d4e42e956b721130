/*
 * Keeps a text file of how often and when each executable was last started, one line each: count,
 * tab, seconds since the epoch, tab, executable. Nothing stays in memory between calls: counting a
 * start reads the whole file, changes one entry, sorts by last start and writes everything back.
 * Parsing skips lines it cannot use, so a damaged line costs only its own entry.
 */
#include "launching/start_counts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>

namespace qx {
namespace {

constexpr qsizetype kMaxLineBytes = 8192;

// A decimal number of at most 18 digits, nothing else; -1 otherwise.
qint64 WholeNumber(QByteArrayView digits) {
  // Eighteen digits stay below 10^18, which a qint64 holds, so the sum below cannot overflow.
  if (digits.isEmpty() || digits.size() > 18) return -1;
  qint64 value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool ParseLine(QByteArrayView line, StartCount* out) {
  if (line.endsWith('\r')) line.chop(1);
  // Only the first two tabs divide the line, so an executable may itself contain tabs. "3",
  // "1700000000" and a path give count 3, that second and the path.
  const qsizetype firstTab = line.indexOf('\t');
  if (firstTab < 0) return false;
  const qsizetype secondTab = line.indexOf('\t', firstTab + 1);
  if (secondTab < 0) return false;
  const qint64 count = WholeNumber(line.first(firstTab));
  const qint64 last = WholeNumber(line.sliced(firstTab + 1, secondTab - firstTab - 1));
  const QByteArrayView executable = line.sliced(secondTab + 1);
  if (count <= 0 || last < 0 || executable.isEmpty()) return false;
  // Limited while still 64 bits wide; narrowing to int first could change a huge count.
  out->count = static_cast<int>(std::min<qint64>(count, kMaxStartCount));
  out->lastStart = last;
  out->executable = QString::fromUtf8(executable);
  return true;
}

}  // namespace

std::vector<StartCount> ParseStartCounts(QByteArrayView bytes) {
  std::vector<StartCount> counts;
  bytes = bytes.first(std::min(bytes.size(), kMaxStartsFileBytes));
  qsizetype start = 0;
  // The limit is on entries kept; skipped and repeated lines do not use it up.
  while (start < bytes.size() && static_cast<int>(counts.size()) < kMaxStartCounts) {
    qsizetype end = bytes.indexOf('\n', start);
    // A last line without a line break is read like the others.
    if (end < 0) end = bytes.size();
    const QByteArrayView line = bytes.sliced(start, end - start);
    StartCount count;
    if (line.size() <= kMaxLineBytes && ParseLine(line, &count)) {
      // The first line of an executable counts, as the file was written.
      const bool seen = std::any_of(counts.begin(), counts.end(), [&](const StartCount& c) {
        return c.executable == count.executable;
      });
      if (!seen) counts.push_back(std::move(count));
    }
    start = end + 1;
  }
  return counts;
}

QByteArray FormatStartCounts(const std::vector<StartCount>& counts) {
  QByteArray bytes;
  for (const StartCount& c : counts) {
    // A line break in a name would split its line; such a name is not kept.
    if (c.executable.contains(QLatin1Char('\n'))) continue;
    bytes += QByteArray::number(c.count) + '\t' + QByteArray::number(c.lastStart) + '\t' +
             c.executable.toUtf8() + '\n';
  }
  return bytes;
}

bool ReadStartCounts(const QString& file, std::vector<StartCount>* counts, QString* error) {
  // Emptied first, so a missing or unreadable file leaves no old entries with the caller.
  counts->clear();
  QFile in(file);
  // No file yet is no error: nothing has been counted so far.
  if (!in.exists()) return true;
  if (!in.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("起動回数のファイル「%1」を読めません: %2").arg(file, in.errorString());
    return false;
  }
  *counts = ParseStartCounts(in.read(kMaxStartsFileBytes));
  return true;
}

bool CountStart(const QString& file, const QString& executable, QString* error) {
  std::vector<StartCount> counts;
  // Stops before anything is written; going on would replace an unreadable file with this one
  // start.
  if (!ReadStartCounts(file, &counts, error)) return false;
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  auto found = std::find_if(counts.begin(), counts.end(),
                            [&](const StartCount& c) { return c.executable == executable; });
  if (found == counts.end()) {
    counts.push_back({executable, 0, 0});
    // Found again because push_back may move the entries. The new one holds 0 and becomes 1 below.
    found = counts.end() - 1;
  }
  found->count = std::min(found->count + 1, kMaxStartCount);
  found->lastStart = now;
  // The apps started last stay when the file is full.
  std::stable_sort(counts.begin(), counts.end(), [](const StartCount& a, const StartCount& b) {
    return a.lastStart > b.lastStart;
  });
  // After the sort the entries cut off are those whose last start is longest ago.
  if (static_cast<int>(counts.size()) > kMaxStartCounts) counts.resize(kMaxStartCounts);

  const auto fail = [&](const QString& reason) {
    *error = QStringLiteral("起動回数のファイル「%1」に書き込めません: %2").arg(file, reason);
    return false;
  };
  if (!QDir().mkpath(QFileInfo(file).absolutePath()))
    return fail(QStringLiteral("フォルダを作れません"));
  // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves
  // the old counts as they were. Errors of write show up in commit.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
  out.write(FormatStartCounts(counts));
  if (!out.commit()) return fail(out.errorString());
  return true;
}

// A failed count goes to stderr alone, as the app itself has started. An empty file name turns
// counting off.
void NoteStart(const QString& file, const QString& executable) {
  if (file.isEmpty() || executable.isEmpty()) return;
  QString error;
  if (!CountStart(file, executable, &error)) std::fprintf(stderr, "qxbar: %s\n", qPrintable(error));
}

}  // namespace qx
