#include "platform/icons/desktop_entry.h"

#include <QStringList>

#include "platform/icons/key_file.h"

namespace qx {
namespace {

// Commands that run the program named after their own options.
bool IsEnvCommand(const QString& word) { return word == u"env" || word == u"/usr/bin/env"; }

// The arguments of an Exec line, up to the count asked for. Double quotes
// group words; inside them a backslash escapes the next character.
QStringList SplitExec(const QString& exec, int maxWords) {
  QStringList words;
  QString word;
  bool inWord = false;
  bool quoted = false;
  for (qsizetype i = 0; i < exec.size() && words.size() < maxWords; ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == u'"') {
        quoted = false;
      } else if (c == u'\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else {
        word += c;
      }
    } else if (c == u' ' || c == u'\t') {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == u'"') {
        quoted = true;
      } else if (c == u'\\' && i + 1 < exec.size()) {
        word += exec[++i];
      } else {
        word += c;
      }
    }
  }
  if (inWord && words.size() < maxWords) words << word;
  return words;
}

}  // namespace

std::optional<DesktopEntry> ReadDesktopEntry(QByteArrayView text) {
  const auto file = ParseKeyFile(text);
  if (!file) return std::nullopt;
  const KeyFileGroup* group = file->Group(QStringLiteral("Desktop Entry"));
  if (group == nullptr) return std::nullopt;
  const auto value = [group](const char* key) {
    return UnescapeKeyFileString(group->Value(QString::fromLatin1(key)).value_or(QString()));
  };
  DesktopEntry entry;
  entry.type = value("Type");
  entry.icon = value("Icon");
  entry.exec = value("Exec");
  entry.tryExec = value("TryExec");
  entry.hidden = value("Hidden") == u"true";
  return entry;
}

QString DesktopEntryProgram(const QString& exec) {
  // An env prefix sets variables, then names the program.
  constexpr int kWordsLooked = 64;
  const QStringList words = SplitExec(exec, kWordsLooked);
  if (words.isEmpty()) return QString();
  if (!IsEnvCommand(words.front())) return words.front();
  for (qsizetype i = 1; i < words.size(); ++i) {
    if (!words[i].contains(u'=') && !words[i].startsWith(u'-')) return words[i];
  }
  return QString();
}

}  // namespace qx
