#pragma once

// The list controls of the forms engine on Qt Widgets, and what the lists
// and the drops of the forms share.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace qx {

// The format of a drag from one of this program's lists: the list's name.
inline constexpr char kListSourceFormat[] = "application/x-qxbar-list";

// The root folders of the file systems in the text of /proc/self/mounts,
// "/" first, then the others in mount order, without the pseudo and
// run-time file systems, each once.
QStringList DriveRootsOf(const QByteArray& mounts);

// Whether a file name matches a pattern of the file list: wildcards, one or
// more patterns apart by ";", letter case ignored; "*.*" matches every name.
// "*.EXE" stands for programs: names ending in .exe, executable regular
// files (isProgram) and desktop entries.
bool FileMatchesPattern(const QString& pattern, const QString& name, bool isProgram);

// A pattern of the file list, made ready once for a whole folder.
class FilePattern {
 public:
  explicit FilePattern(const QString& pattern);
  bool Matches(const QString& name, bool isProgram) const;

 private:
  struct Part {
    bool everything = false;
    bool programs = false;
    QRegularExpression expression;
  };
  std::vector<Part> parts_;
};

}  // namespace qx
