#pragma once

#include <QString>
#include <vector>

#include "launching/start_counts.h"
#include "profile/ini_store.h"

namespace qx {

// One thing the find window can find: an app row of a group, or a group
// (found by its name, it opens the group's mini launcher).
struct FindEntry {
  enum class Kind { App, Group };
  Kind kind = Kind::App;
  QString groupKey;   // "35", or "Tool" for the standard tools
  int page = 0;       // 1 to 99; 0 for the standard tools
  int slot = 0;       // 1 to 30; 32 (the bar's area) for the standard tools
  int appNumber = 0;  // k of AppName<k>; 0 for a group
  QString title;      // the app's title or the group's name
  QString executable;
  QString workDir;
  QString groupName;
  QString iconFile;  // what its icon is drawn from, with iconIndex
  int iconIndex = 0;
  QString folded;  // the title as it is matched
  int starts = 0;  // how often it was started
  qint64 lastStart = 0;
};

// Where an entry lives, as the find window shows it: "ページ12 ・ グループ名".
QString PlaceText(const FindEntry& entry);

// Every app with a title and every named group of Gp.INI, read once when the
// find window opens; each keystroke then only looks through it.
class FindIndex {
 public:
  // Reads the whole profile through the store; result tells a file that
  // cannot be read (the index is then empty).
  static FindIndex Build(const QString& gpIni, const std::vector<StartCount>& counts,
                         IniResult* result);

  // The best matches of the typed text, at most limit: a title that begins
  // with it, then one with a word that begins with it, then one that holds
  // it; within each, the apps started most (and last) first, then the
  // profile's order. Nothing typed: the apps started most.
  std::vector<const FindEntry*> Matches(const QString& typed, int limit) const;

  const std::vector<FindEntry>& Entries() const { return entries_; }

 private:
  std::vector<FindEntry> entries_;
};

}  // namespace qx
