#pragma once

// The profile store: values in INI files, by section and key.
//
// Names are looked up without regard to case and the first match counts;
// names are written as the caller spells them. A read gives the value with
// blanks trimmed and matching quotes removed, at most 4095 bytes of it, and
// the empty text for anything missing or unreadable (ReadIniChecked says
// which); it never creates a file. A write or delete has reached the disk
// when it returns, made under a lock shared with the other program; every
// line it does not touch keeps its bytes, and when it fails the file is
// unchanged and the result says why. The file is replaced whole and
// atomically where its folder allows and its owner and group can be kept;
// otherwise it is written in place, with a whole copy of the old bytes kept
// until the new ones are on disk. Every call comes from the one thread of
// the program; the cache behind the reads takes no lock.

#include <QString>
#include <QStringList>
#include <vector>

namespace qx {

struct IniResult {
  bool ok = true;
  QString error;  // the whole reason, naming the file: "設定ファイル「…」に書き込めません: …"
  QString file;    // the file, spelt as it was found in its folder
  QString reason;  // why, without the file
  // The change can never be stored, whatever the file: a name or value a
  // profile line cannot hold or a read could not give back.
  bool refused = false;
};

QString ReadIni(const QString& section, const QString& key, const QString& file);

struct IniValue {
  QString value;
  IniResult result;
};

// ReadIni, and whether the file could be read: a file that exists but
// cannot be read (no permission, too large, not a file) fails with the
// reason; a missing file, section or key succeeds with the empty text.
IniValue ReadIniChecked(const QString& section, const QString& key, const QString& file);

struct IniEntry {
  QString key;
  QString value;
};

struct IniSectionEntries {
  QString name;
  std::vector<IniEntry> entries;
};

// Every named section of the file in file order, each with its entries in
// their order, keys trimmed and values as ReadIni gives them: for a reader
// of the whole profile at once (the find window's index). A name or key that
// is there twice comes twice; ReadIni would take the first. Fails as
// ReadIniChecked does.
std::vector<IniSectionEntries> ReadIniSections(const QString& file, IniResult* result);

// An empty value is stored as such: the key's line stays, empty after "=".
// A value is refused that a read could not give back whole: longer than
// 4095 bytes in the file's encoding. A value that code page 932 cannot
// hold turns the file into UTF-8, which is refused when that would make
// a value already there too long to read back.
IniResult WriteIni(const QString& section, const QString& key, const QString& value,
                   const QString& file);

// Several keys of one section (an app's three, a group's three) in one
// locked write: every name and value is checked first, and a refusal or a
// failure stores none of them, so that the file holds the whole entry or
// nothing of it.
IniResult WriteIniEntries(const QString& section, const std::vector<IniEntry>& entries,
                          const QString& file);

// Removes every line of the key in the first section of that name.
IniResult DeleteIniKey(const QString& section, const QString& key, const QString& file);

// DeleteIniKey of several keys of one section, in one locked write.
IniResult DeleteIniKeys(const QString& section, const QStringList& keys, const QString& file);

// Removes every section of that name with all its lines.
IniResult DeleteIniSection(const QString& section, const QString& file);

// Exchanges the whole contents of two sections in one locked write, so that
// another program's update is never lost and the file never holds neither:
// the first block of each moves byte for byte under the other's header
// (blank lines dropped), a section left empty goes, a missing one is made,
// and later blocks of either name, which no read reached, go.
// A file that does not exist stays so.
IniResult SwapIniSections(const QString& first, const QString& second, const QString& file);

// Makes sure the file has reached the disk (every write already has).
IniResult FlushIni(const QString& file);

}  // namespace qx
