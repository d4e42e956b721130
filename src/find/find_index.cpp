/*
 * Turns the profile's group sections into a flat list of entries, one per named group and one per
 * titled app, and searches it by typed text. Build reads the sections, puts them in group order,
 * joins the start counts by executable and stores a folded title with each entry. Matches compares
 * the forms of the typed text with those folded titles, sorts the hits into three ranks and fills
 * the result from the best rank down.
 */
#include "find/find_index.h"

#include <QHash>
#include <QStringView>
#include <algorithm>
#include <optional>

#include "find/fold_text.h"
#include "profile/schema.h"

namespace qx {
namespace {

// The largest app number the mini launcher can show: its last five begins at 32766.
constexpr int kLastAppNumber = 32770;

// The decimal number that follows prefix (any case) in a name, as the
// profile writes numbers (no sign, zeros or blanks), within 1 to last; 0
// otherwise.
int NumberAfter(QStringView name, QLatin1StringView prefix, int last) {
  if (!name.startsWith(prefix, Qt::CaseInsensitive)) return 0;
  const QStringView digits = name.sliced(prefix.size());
  // Five digits are enough for kLastAppNumber and keep value at 99999 or below, so the sum cannot
  // overflow. "AppName12" gives 12, while "AppName012" and a bare "AppName" give 0.
  if (digits.isEmpty() || digits.size() > 5 || digits.front() == QLatin1Char('0')) return 0;
  int value = 0;
  for (QChar c : digits) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    value = value * 10 + (c.unicode() - '0');
  }
  return value <= last ? value : 0;
}

// One app row of a group section; a key that is there twice counts the
// first time, as ReadIni reads it.
struct AppValues {
  int number = 0;
  const QString* title = nullptr;
  const QString* executable = nullptr;
  const QString* workDir = nullptr;
};

// The pointers refer to values inside the section's entries, so the sections have to outlive this.
// Null means that the key was absent, which differs from a key with an empty value.
struct GroupValues {
  const QString* name = nullptr;
  const QString* iconName = nullptr;
  const QString* iconNo = nullptr;
  std::vector<AppValues> apps;  // by number
};

void KeepFirst(const QString** slot, const QString& value) {
  if (*slot == nullptr) *slot = &value;
}

// Finds the row for a number or inserts an empty one where it keeps the vector sorted. The
// reference holds only until the next insertion, so callers use it at once.
AppValues& AppOf(std::vector<AppValues>& apps, int number) {
  const auto at = std::lower_bound(apps.begin(), apps.end(), number,
                                   [](const AppValues& app, int n) { return app.number < n; });
  if (at != apps.end() && at->number == number) return *at;
  return *apps.insert(at, AppValues{number});
}

GroupValues ValuesOf(const IniSectionEntries& section) {
  GroupValues group;
  for (const IniEntry& entry : section.entries) {
    const QStringView key = entry.key;
    if (int k = NumberAfter(key, QLatin1StringView("AppName"), kLastAppNumber)) {
      KeepFirst(&AppOf(group.apps, k).title, entry.value);
    } else if ((k = NumberAfter(key, QLatin1StringView("ExeName"), kLastAppNumber))) {
      KeepFirst(&AppOf(group.apps, k).executable, entry.value);
    } else if ((k = NumberAfter(key, QLatin1StringView("WorkDir"), kLastAppNumber))) {
      KeepFirst(&AppOf(group.apps, k).workDir, entry.value);
    } else if (key.compare(kGpName, Qt::CaseInsensitive) == 0) {
      KeepFirst(&group.name, entry.value);
    } else if (key.compare(kIconName, Qt::CaseInsensitive) == 0) {
      KeepFirst(&group.iconName, entry.value);
    } else if (key.compare(kIconNo, Qt::CaseInsensitive) == 0) {
      KeepFirst(&group.iconNo, entry.value);
    }
  }
  return group;
}

QString TextOf(const QString* value) { return value ? *value : QString(); }

// The rank of a match: 0 the title begins with a form, 1 a word of it
// does, 2 it holds one; nothing when it holds none.
std::optional<int> MatchRank(const QString& folded, const QStringList& forms) {
  std::optional<int> best;
  for (const QString& form : forms) {
    qsizetype at = folded.indexOf(form);
    while (at >= 0) {
      const int rank = at == 0 ? 0 : IsWordStart(folded, at) ? 1 : 2;
      if (!best || rank < *best) best = rank;
      // Only the first occurrence can be at 0, so after rank 0 or 1 this form cannot do better.
      // After rank 2 the search goes on, since a later occurrence may start a word: "ed" in "red
      // editor" is found at 1, then at 4.
      if (rank <= 1) break;
      at = folded.indexOf(form, at + 1);
    }
    if (best == 0) break;
  }
  return best;
}

// More starts first, then the later last start, then the profile's order.
bool StartedBefore(const FindEntry* a, const FindEntry* b) {
  if (a->starts != b->starts) return a->starts > b->starts;
  if (a->lastStart != b->lastStart) return a->lastStart > b->lastStart;
  // Both pointers lead into the one entries_ vector, so the lower address is the entry that was
  // built earlier.
  return a < b;
}

}  // namespace

QString PlaceText(const FindEntry& entry) {
  if (entry.groupKey == QStringLiteral("Tool")) return QStringLiteral("95標準ﾂｰﾙ");
  const QString page = QStringLiteral("ページ%1").arg(entry.page);
  if (entry.kind == FindEntry::Kind::Group || entry.groupName.isEmpty()) return page;
  return page + QStringLiteral(" ・ ") + entry.groupName;
}

FindIndex FindIndex::Build(const QString& gpIni, const std::vector<StartCount>& counts,
                           IniResult* result) {
  FindIndex index;
  const std::vector<IniSectionEntries> sections = ReadIniSections(gpIni, result);
  // The groups in the bar's order, the standard tools last; a section that
  // is there twice counts once, as ReadIni reads it.
  std::vector<const IniSectionEntries*> groups(kGroupCount + 2, nullptr);
  for (const IniSectionEntries& section : sections) {
    const int number = section.name.compare(kGpToolSection, Qt::CaseInsensitive) == 0
                           ? kGroupCount + 1
                           : NumberAfter(section.name, QLatin1StringView("Gp"), kGroupCount);
    if (number != 0 && groups[static_cast<size_t>(number)] == nullptr) {
      groups[static_cast<size_t>(number)] = &section;
    }
  }
  QHash<QString, const StartCount*> started;
  // Inserting replaces an earlier value, so if an executable is listed twice the last count wins.
  for (const StartCount& count : counts) started.insert(count.executable, &count);

  for (int number = 1; number <= kGroupCount + 1; ++number) {
    const IniSectionEntries* section = groups[static_cast<size_t>(number)];
    if (section == nullptr) continue;
    const GroupValues values = ValuesOf(*section);
    FindEntry group;
    const bool tools = number > kGroupCount;
    group.groupKey = tools ? QStringLiteral("Tool") : QString::number(number);
    // Pages and slots count from 1: group kGroupsPerPage is the last slot of page 1, and the next
    // group is slot 1 of page 2.
    group.page = tools ? 0 : (number - 1) / kGroupsPerPage + 1;
    group.slot = tools ? 32 : (number - 1) % kGroupsPerPage + 1;
    group.groupName = tools ? QString() : TextOf(values.name);
    // A group without a name gets no entry of its own, but its apps are still added below. The
    // tools are such a group, as their name is left empty.
    if (!group.groupName.isEmpty()) {
      FindEntry& entry = index.entries_.emplace_back(group);
      entry.kind = FindEntry::Kind::Group;
      entry.title = group.groupName;
      entry.iconFile = TextOf(values.iconName);
      entry.iconIndex = IniWholeNumber(TextOf(values.iconNo));
    }
    for (const AppValues& app : values.apps) {
      if (app.title == nullptr || app.title->isEmpty()) continue;
      // Starts as a copy of group, so the app takes over its group's key, page, slot and name. The
      // reference is not kept past this pass, because the next emplace_back may move the entries.
      FindEntry& entry = index.entries_.emplace_back(group);
      entry.appNumber = app.number;
      entry.title = *app.title;
      entry.executable = TextOf(app.executable);
      entry.workDir = TextOf(app.workDir);
      entry.iconFile = entry.executable;
      if (const StartCount* count = started.value(entry.executable)) {
        entry.starts = count->count;
        entry.lastStart = count->lastStart;
      }
    }
  }
  for (FindEntry& entry : index.entries_) entry.folded = FoldForMatch(entry.title);
  return index;
}

// The pointers returned lead into entries_, so they hold only as long as this index lives
// unchanged.
std::vector<const FindEntry*> FindIndex::Matches(const QString& typed, int limit) const {
  const QStringList forms = QueryForms(typed);
  std::vector<const FindEntry*> ranks[3];
  for (const FindEntry& entry : entries_) {
    // With nothing to search for, the entries started at least once are offered, and the sort
    // below puts the most started first.
    if (forms.isEmpty()) {
      if (entry.starts > 0) ranks[0].push_back(&entry);
      continue;
    }
    if (const std::optional<int> rank = MatchRank(entry.folded, forms)) {
      ranks[*rank].push_back(&entry);
    }
  }
  std::vector<const FindEntry*> best;
  for (auto& rank : ranks) {
    // Each take is at most the room left, so best never outgrows the limit and the unsigned
    // subtraction cannot wrap. With limit 10 and ranks of 4, 9 and 3 hits, the takes are 4, 6 and
    // 0. A negative limit counts as 0.
    const auto room = static_cast<size_t>(std::max(limit, 0)) - best.size();
    const auto take = std::min(room, rank.size());
    // Only the part that will be taken needs sorting; the rest of the rank is left in no
    // particular order.
    std::partial_sort(rank.begin(), rank.begin() + static_cast<std::ptrdiff_t>(take), rank.end(),
                      StartedBefore);
    best.insert(best.end(), rank.begin(), rank.begin() + static_cast<std::ptrdiff_t>(take));
  }
  return best;
}

}  // namespace qx
