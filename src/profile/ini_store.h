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

namespace qx {

struct IniResult {
  bool ok = true;
  QString error;  // the whole reason, naming the file: "設定ファイル「…」に書き込めません: …"
  QString file;    // the file, as the caller named it
  QString reason;  // why, without the file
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

// An empty value is stored as such: the key's line stays, empty after "=".
IniResult WriteIni(const QString& section, const QString& key, const QString& value,
                   const QString& file);

// Removes every line of the key in the first section of that name.
IniResult DeleteIniKey(const QString& section, const QString& key, const QString& file);

// Removes every section of that name with all its lines.
IniResult DeleteIniSection(const QString& section, const QString& file);

// Makes sure the file has reached the disk (every write already has).
IniResult FlushIni(const QString& file);

}  // namespace qx
