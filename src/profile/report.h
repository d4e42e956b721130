#pragma once

#include "platform/dialogs.h"
#include "profile/ini_store.h"

namespace qx {

// The first failure of a run of profile writes that all go on whatever
// happened before them, so that a change that did not reach the profile is
// told once and not taken for stored.
class FirstIniFailure {
 public:
  void Note(const IniResult& result) {
    if (first_.ok && !result.ok) first_ = result;
  }
  const IniResult& Result() const { return first_; }

 private:
  IniResult first_;
};

// Shows one stop message box naming the file and the reason when the
// operation failed; nothing when it succeeded.
void ReportIniFailure(Dialogs& dialogs, const IniResult& result);

}  // namespace qx
