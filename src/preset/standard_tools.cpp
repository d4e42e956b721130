/*
 * Turns a fixed table of accessories into numbered rows and writes them to a section of the given
 * profile file. StandardToolRows builds the rows purely from the table and the Windows folder,
 * touching no file; WriteStandardTools then passes them one by one to WriteRow. A table entry's
 * Folder value decides its working folder, its program path and whether it is a separator.
 */
#include "preset/standard_tools.h"

#include "profile/schema.h"

namespace qx {
namespace {

// kSeparator marks a row without a program; the other two say where the program is and thus which
// folder it starts in.
enum class Folder { kWindows, kAccessories, kSeparator };

// Table entries hold plain UTF-16 literals so that the table can be constexpr; they become QString
// only when the rows are built.
struct Tool {
  const char16_t* appName;
  const char16_t* exeName;  // after the drive root where the folder is kAccessories
  Folder folder;
};

// The Windows 95 accessories, in the rows of the standard-tools group.
constexpr Tool kTools[kStandardToolRows] = {
    {u"メモ帳", u"Notepad.exe", Folder::kWindows},
    {u"ワードパッド", u"/Program Files/Accessories/Wordpad.exe", Folder::kAccessories},
    {u"ペイント", u"/Program Files/Accessories/Mspaint.exe", Folder::kAccessories},
    {u"電卓", u"Calc.exe", Folder::kWindows},
    {u"", u"", Folder::kSeparator},
    {u"ｺﾝﾄﾛｰﾙ ﾊﾟﾈﾙ", u"Control.exe", Folder::kWindows},
    {u"デフラグ", u"Defrag.exe", Folder::kWindows},
    {u"スキャンディスク", u"Scandskw.exe", Folder::kWindows},
    {u"ｼｽﾃﾑ ﾓﾆﾀｰ", u"Sysmon.exe", Folder::kWindows},
    {u"ﾘｿｰｽ ﾒｰﾀｰ", u"Rsrcmtr.exe", Folder::kWindows},
    {u"ﾚｼﾞｽﾄﾘ ｴﾃﾞｨﾀ", u"Regedit.exe", Folder::kWindows},
    {u"ﾀｽｸ ﾘｽﾄ", u"Taskman.exe", Folder::kWindows},
    {u"ﾌﾟﾛｸﾞﾗﾑ ﾏﾈｰｼﾞｬ", u"Progman.exe", Folder::kWindows},
    {u"ﾌｧｲﾙ ﾏﾈｰｼﾞｬ", u"Winfile.exe", Folder::kWindows},
    {u"MS-DOS ﾌﾟﾛﾝﾌﾟﾄ", u"Command.COM", Folder::kWindows},
    {u"ようこそ", u"Welcome.exe", Folder::kWindows},
    {u"ダイヤラー", u"Dialer.exe", Folder::kWindows},
    {u"文字コード表", u"Charmap.exe", Folder::kWindows},
    {u"ｵﾌﾞｼﾞｪｸﾄ ﾊﾟｯｹｰｼﾞｬ", u"Packager.exe", Folder::kWindows},
    {u"ケーブル接続", u"Directcc.exe", Folder::kWindows},
    {u"ﾒﾃﾞｨｱ ﾌﾟﾚｰﾔｰ", u"Mplayer.exe", Folder::kWindows},
    {u"CD ﾌﾟﾚｰﾔｰ", u"Cdplayer.exe", Folder::kWindows},
    {u"ｻｳﾝﾄﾞ ﾚｺｰﾀﾞｰ", u"Sndrec32.exe", Folder::kWindows},
    {u"再生ボリューム･コントロール", u"Sndvol32.exe", Folder::kWindows},
    {u"", u"", Folder::kSeparator},
    {u"ハーツ", u"Mshearts.exe", Folder::kWindows},
    {u"フリーセル", u"Freecell.exe", Folder::kWindows},
    {u"マインスイーパ", u"Winmine.exe", Folder::kWindows},
    {u"ソリティア", u"Sol.exe", Folder::kWindows},
};

// A drive root without its separator: no drives here.
const QString kDriveRoot;
const QString kAccessories = QStringLiteral("/Program Files/Accessories");

// A separator gets an empty folder. The switch has no default, so a compiler can warn when a new
// Folder value is not handled.
QString WorkDirOf(Folder folder, const QString& windowsFolder) {
  switch (folder) {
    case Folder::kWindows:
      return windowsFolder;
    case Folder::kAccessories:
      return kDriveRoot + kAccessories;
    case Folder::kSeparator:
      break;
  }
  return {};
}

// A separator is stored as the absence of a name and a program, so those keys are deleted,
// removing what an earlier group may have left in that row. Any other row has its three keys
// written in one call.
IniResult WriteRow(const StandardToolRow& row, const QString& gpIni) {
  const QString& section = kGpToolSection;
  if (row.separator) {
    return DeleteIniKeys(section, {AppKey(kAppName, row.row), AppKey(kExeName, row.row)}, gpIni);
  }
  return WriteIniEntries(section,
                         {{AppKey(kAppName, row.row), row.appName},
                          {AppKey(kExeName, row.row), row.exeName},
                          {AppKey(kWorkDir, row.row), row.workDir}},
                         gpIni);
}

}  // namespace

std::vector<StandardToolRow> StandardToolRows(const QString& windowsFolder) {
  std::vector<StandardToolRow> rows;
  rows.reserve(kStandardToolRows);
  // The table and kStandardToolRows have to change together: surplus entries do not compile, while
  // absent ones would become kWindows rows without names.
  for (int i = 0; i < kStandardToolRows; ++i) {
    const Tool& tool = kTools[i];
    const bool onDrive = tool.folder == Folder::kAccessories;
    // Rows count from 1 in the profile: i = 0 becomes row 1, Notepad.exe by its bare name with
    // windowsFolder as its working folder. i = 1 becomes row 2, whose program carries its full
    // path behind kDriveRoot. i = 4 becomes row 5, a separator.
    rows.push_back(StandardToolRow{
        .row = i + 1,
        .separator = tool.folder == Folder::kSeparator,
        .appName = QString::fromUtf16(tool.appName),
        .exeName = (onDrive ? kDriveRoot : QString()) + QString::fromUtf16(tool.exeName),
        .workDir = WorkDirOf(tool.folder, windowsFolder),
    });
  }
  return rows;
}

// Writes in table order and stops at the first failure, returning that result for the caller to
// report. Rows written before it stay in the file; running it again writes the same keys over
// them.
IniResult WriteStandardTools(const QString& windowsFolder, const QString& gpIni) {
  for (const StandardToolRow& row : StandardToolRows(windowsFolder)) {
    const IniResult result = WriteRow(row, gpIni);
    if (!result.ok) return result;
  }
  return {};
}

}  // namespace qx
