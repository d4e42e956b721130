#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace qx {

// How often, and when last, an app was started: by the text of its
// executable, in a small file of the user's state folder (never in the
// profile). The find window puts the apps started most before the others.
struct StartCount {
  QString executable;
  int count = 0;
  qint64 lastStart = 0;  // seconds since 1970
};

// What the file may hold; a longer file is read as far as these go.
inline constexpr qsizetype kMaxStartsFileBytes = 256 * 1024;
inline constexpr int kMaxStartCounts = 500;
inline constexpr int kMaxStartCount = 1'000'000;

// The lines "count TAB last-start TAB executable" (UTF-8) of the file, as
// far as the limits go; a line that is not of that form is passed over.
std::vector<StartCount> ParseStartCounts(QByteArrayView bytes);
QByteArray FormatStartCounts(const std::vector<StartCount>& counts);

// The counts of the file; none when it is missing. False and the reason
// when it exists and cannot be read.
bool ReadStartCounts(const QString& file, std::vector<StartCount>* counts, QString* error);

// Counts one start of the executable now and writes the file back whole,
// atomically, keeping the kMaxStartCounts apps started last; makes its
// folder when missing. False and the reason when it cannot.
bool CountStart(const QString& file, const QString& executable, QString* error);

// CountStart for a start that succeeded, when there is a file (empty keeps
// no count); a count that cannot be kept is told on stderr and nothing else
// changes, since the app has started.
void NoteStart(const QString& file, const QString& executable);

}  // namespace qx
