#include "profile/ini_cache.h"

#include <algorithm>

#include "profile/ini_limits.h"

namespace qx::ini {
namespace {

// File times come from a coarse clock (one scheduler tick, at most 10 ms).
// A change made within the same tick as the cached one can leave size and
// times alike, so a file changed this recently is compared byte for byte
// before its cached document is used.
constexpr qint64 kCoarseClockNs = 25'000'000;

bool Trusted(const FileIdentity& identity, qint64 verifiedAtNs) {
  const qint64 changedNs = std::max(identity.mtimeNs, identity.ctimeNs);
  return changedNs + kCoarseClockNs <= verifiedAtNs;
}

}  // namespace

DocumentCache::Entry* DocumentCache::Find(const QByteArray& path) {
  for (Entry& entry : entries_) {
    if (entry.path == path) {
      entry.lastUse = ++useCounter_;
      return &entry;
    }
  }
  return nullptr;
}

DocumentPtr DocumentCache::FindTrusted(const QByteArray& path, const FileIdentity& identity) {
  Entry* entry = Find(path);
  if (entry == nullptr || !(entry->identity == identity)) return nullptr;
  return Trusted(identity, entry->verifiedAtNs) ? entry->document : nullptr;
}

DocumentPtr DocumentCache::FindSameBytes(const QByteArray& path, const QByteArray& bytes) {
  Entry* entry = Find(path);
  if (entry == nullptr || entry->document->Bytes() != bytes) return nullptr;
  return entry->document;
}

void DocumentCache::Store(const QByteArray& path, const FileIdentity& identity,
                          DocumentPtr document, qint64 verifiedAtNs) {
  Forget(path);
  if (document->Bytes().size() > kMaxCachedBytes) return;
  entries_.push_back(Entry{path, identity, std::move(document), verifiedAtNs, ++useCounter_});
  Evict();
}

void DocumentCache::Forget(const QByteArray& path) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.path == path; });
}

void DocumentCache::Clear() { entries_.clear(); }

qsizetype DocumentCache::ByteCount() const {
  qsizetype total = 0;
  for (const Entry& entry : entries_) total += entry.document->Bytes().size();
  return total;
}

void DocumentCache::Evict() {
  while (static_cast<int>(entries_.size()) > kMaxCachedFiles || ByteCount() > kMaxCachedBytes) {
    const auto oldest =
        std::min_element(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    entries_.erase(oldest);
  }
}

DocumentCache& SharedCache() {
  static DocumentCache cache;
  return cache;
}

}  // namespace qx::ini
