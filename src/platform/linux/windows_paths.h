#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qx {

// Where the Windows paths of a profile brought from Windows lead here: the
// user's Wine prefix, and the program's stand-in Windows folder for the
// Windows folder that no prefix holds.
struct WinePrefix {
  // The prefix folder ($WINEPREFIX, else ~/.wine); it need not exist.
  QString folder;
  // The data `windows` folder of the program.
  QString windowsStandIn;
  // The Windows folders of the profile ("C:\WINDOWS" and the folder the
  // profile was set up with), as Windows paths.
  QStringList windowsFolders;
};

// Gives the prefix at each use, so that a prefix made or a variable changed
// while the bar runs counts at the next start or page.
using WinePrefixSource = std::function<WinePrefix()>;

// The user's prefix as the environment names it now. profileWindowsFolder is
// the Windows folder the profile was set up with, if it is a Windows path.
WinePrefix UserWinePrefix(const QString& windowsStandIn, const QString& profileWindowsFolder = {});

// What a stored value leads to on this machine.
struct ResolvedPath {
  // The Linux path. Components that exist in no spelling are kept as they
  // were written, so the path may not exist. Empty when reason is set.
  QString path;
  // Why the value leads nowhere (a drive without a mapping, a network
  // path): one message that names the drive and how to map it.
  QString reason;
  // The value was a Windows path (a drive letter and a colon, or "\\").
  bool windows = false;

  bool Resolved() const { return reason.isEmpty(); }
};

// Whether the value is a Windows path: "X:" alone or followed by "\", "/"
// or the yen sign, in any letter case, or a network path "\\server\share".
bool IsWindowsPath(const QString& value);

// The Linux path of a Windows path, found when it is used: the drive through
// the prefix's dosdevices links, each component as spelt or else matched
// without regard to case, "." and ".." taken as Windows takes them. The
// Windows folder falls back to the stand-in folder where the prefix does not
// hold the file. Any other value comes back as it is.
// lookedInto, when given, gets every folder whose entries decided the
// result: while none of them changes, the same value leads to the same path.
ResolvedPath ResolveWindowsPath(const QString& value, const WinePrefix& prefix,
                                QStringList* lookedInto = nullptr);

// The last component of a value, after any of Windows' separators: the
// file name of a path that may not resolve.
QString WindowsFileName(const QString& value);

// The same for a file named relative to a working folder: a Windows folder
// takes the file's parts ("SYSTEM\SHELL32.DLL", "..\a.exe", "\a.exe" on the
// folder's drive). A Linux folder, or a file that is a path of its own,
// leaves the file to ResolveWindowsPath.
ResolvedPath ResolveWindowsPathIn(const QString& file, const QString& folder,
                                  const WinePrefix& prefix, QStringList* lookedInto = nullptr);

}  // namespace qx
