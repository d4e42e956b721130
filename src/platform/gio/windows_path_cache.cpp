#include "platform/gio/windows_path_cache.h"

namespace qx {
namespace {

// A profile holds a few thousand paths at most; beyond this they are all
// dropped at once.
constexpr int kMaxKept = 4096;

}  // namespace

void WindowsPathCache::SetPrefix(WinePrefixSource prefix) {
  prefix_ = std::move(prefix);
  DropAll();
}

void WindowsPathCache::DropAll() {
  kept_.clear();
  watch_.Clear();
  taken_ = {};
}

void WindowsPathCache::TakeChanges() {
  const auto now = std::chrono::steady_clock::now();
  if (now - taken_ < kRecheck) return;
  taken_ = now;
  bool all = false;
  if (!watch_.TakeChanges(&all).isEmpty() || all) kept_.clear();
}

ResolvedPath WindowsPathCache::Resolve(const QString& value) {
  TakeChanges();
  if (const auto kept = kept_.constFind(value); kept != kept_.constEnd()) return *kept;

  QStringList lookedInto;
  ResolvedPath resolved = ResolveWindowsPath(value, prefix_(), &lookedInto);
  // Only what every folder of it is watched for can be kept.
  bool watched = true;
  for (const QString& folder : lookedInto) watched = watch_.Add(folder, folder) && watched;
  if (!watched) return resolved;
  if (kept_.size() >= kMaxKept) DropAll();
  kept_.insert(value, resolved);
  return resolved;
}

}  // namespace qx
