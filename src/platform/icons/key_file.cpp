/*
 * Splits key file text into groups of key and value pairs, kept in file order, with an index from
 * group name to position. Values stay raw; callers that want string escapes undone pass them to
 * UnescapeKeyFileString.
 */
#include "platform/icons/key_file.h"

namespace qx {

// The first of duplicate keys wins.
std::optional<QString> KeyFileGroup::Value(const QString& key) const {
  for (const auto& [name, value] : entries) {
    if (name == key) return value;
  }
  return std::nullopt;
}

// The pointer leads into this file's groups, so the file must outlive it.
const KeyFileGroup* KeyFile::Group(const QString& name) const {
  const auto found = groupIndex.constFind(name);
  return found == groupIndex.constEnd() ? nullptr : &groups[static_cast<size_t>(*found)];
}

std::optional<KeyFile> ParseKeyFile(QByteArrayView text) {
  if (text.size() > kMaxKeyFileBytes) return std::nullopt;
  KeyFile file;
  KeyFileGroup* current = nullptr;
  const QString all = QString::fromUtf8(text.data(), text.size());
  for (const QStringView rawLine : QStringView(all).split(u'\n')) {
    const QStringView line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      file.groups.push_back(KeyFileGroup{line.sliced(1, line.size() - 2).toString(), {}});
      // Taken anew after each push, as growth of the vector may move the groups.
      current = &file.groups.back();
      // Of groups with the same name only the first can be found by Group; entries of a later one
      // stay with that later one.
      if (!file.groupIndex.contains(current->name)) {
        file.groupIndex.insert(current->name, static_cast<qsizetype>(file.groups.size() - 1));
      }
      continue;
    }
    // The first equals sign divides, so "Exec=env A=b" keeps "env A=b" as its value.
    const qsizetype equals = line.indexOf(u'=');
    if (current == nullptr || equals <= 0) continue;
    current->entries.emplace_back(line.first(equals).trimmed().toString(),
                                  line.sliced(equals + 1).trimmed().toString());
  }
  return file;
}

QString UnescapeKeyFileString(const QString& raw) {
  QString out;
  out.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (raw[i] != u'\\' || i + 1 == raw.size()) {
      out += raw[i];
      continue;
    }
    const QChar next = raw[++i];
    switch (next.unicode()) {
      case 's':
        out += u' ';
        break;
      case 'n':
        out += u'\n';
        break;
      case 't':
        out += u'\t';
        break;
      case 'r':
        out += u'\r';
        break;
      case '\\':
        out += u'\\';
        break;
      // Unknown escapes keep their backslash, so the \" of an Exec line is still there for its
      // quoting rules.
      default:
        out += u'\\';
        out += next;
        break;
    }
  }
  return out;
}

}  // namespace qx
