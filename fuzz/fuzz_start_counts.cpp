// The start-count file of the state folder, and typed text folded for
// matching: any bytes give counts within the limits, and any text folds.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "find/fold_text.h"
#include "launching/start_counts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::vector<qx::StartCount> counts = qx::ParseStartCounts(bytes);
  if (counts.size() > static_cast<size_t>(qx::kMaxStartCounts)) std::abort();
  for (const qx::StartCount& count : counts) {
    if (count.count <= 0 || count.count > qx::kMaxStartCount || count.executable.isEmpty()) {
      std::abort();
    }
  }
  // What is written reads back as the same counts, but for names with line breaks.
  if (qx::ParseStartCounts(qx::FormatStartCounts(counts)).size() > counts.size()) std::abort();
  const QString text = QString::fromUtf8(bytes.first(std::min<qsizetype>(bytes.size(), 256)));
  for (const QString& form : qx::QueryForms(text)) {
    if (form.isEmpty()) std::abort();
    qx::IsWordStart(form, form.size() - 1);
  }
  return 0;
}
