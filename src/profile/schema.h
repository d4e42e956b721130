#pragma once

// The sections and keys of Gp.INI and Pg.INI, shared by QxBar and QxPreset.

#include <QString>

namespace qx {

// Gp.INI
inline const QString kSettei = QStringLiteral("Settei");  // the two bar settings
inline const QString kUpDown = QStringLiteral("UpDown");  // "T" on top, "B" normal
inline const QString kHyoji = QStringLiteral("Hyoji");    // "N" hides at the edge, "F" not
// Beyond the two bar settings, and unknown to other programs of the profile:
// the keys that open the find window from anywhere ("Ctrl+Alt+F"), on X11;
// missing or empty for none.
inline const QString kFindKey = QStringLiteral("FindKey");
inline const QString kGpName = QStringLiteral("GpName");
inline const QString kIconName = QStringLiteral("IconName");
inline const QString kIconNo = QStringLiteral("IconNo");
inline const QString kAppName = QStringLiteral("AppName");  // followed by the app number
inline const QString kExeName = QStringLiteral("ExeName");
inline const QString kWorkDir = QStringLiteral("WorkDir");
inline const QString kGpToolSection = QStringLiteral("GpTool");  // the standard-tools group

// Pg.INI
inline const QString kPgName = QStringLiteral("Name");

inline constexpr int kPageCount = 99;                            // bar pages
inline constexpr int kGroupsPerPage = 30;                        // group cells of a page
inline constexpr int kGroupCount = kPageCount * kGroupsPerPage;  // 2970
inline constexpr int kPageListCount = 100;                       // pages of the page list

// "Gp" and the group number: Gp1 to Gp2970.
QString GroupSection(int groupNumber);

// The group in slot 1..30 of page 1..99: (page - 1) * 30 + slot.
int GroupNumber(int page, int slot);

// A key and an app number: AppName12.
QString AppKey(const QString& base, int k);

// "Pg" and the page number, in Pg.INI.
QString PageSection(int p);

// An IconNo value as an icon index: the decimal digits alone, blanks around
// them allowed; 0 for anything else (empty, "12abc", a sign, "-3", a number
// too large for an int), since no icon index is negative or partial.
int IniWholeNumber(const QString& value);

}  // namespace qx
