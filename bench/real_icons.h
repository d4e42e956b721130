#pragma once

// Icon files as a user's profile names them, taken from this machine: PNG,
// SVG and XPM images of the installed themes, ICO files, the stand-in
// Shell32.dll, desktop entries, programs with and without a desktop entry,
// and documents; a few of each kind, interleaved. bench/startup.sh picks
// the same kinds. And the full profile: 2970 named groups of ten apps each
// whose icons are those files in turn.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace qx::bench {

inline QStringList FirstFilesOf(const QStringList& folders, const QStringList& patterns,
                                int count = 40) {
  QStringList files;
  for (const QString& folder : folders) {
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (QFileInfo(file).size() > 0) files << file;
    }
  }
  files.sort();
  return files.mid(0, count);
}

// The program that a desktop entry's Exec line starts, found in PATH.
inline QString ProgramOfEntry(const QString& entry) {
  QFile file(entry);
  if (!file.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.startsWith("Exec=")) continue;
    const QString command = QString::fromUtf8(line.mid(5)).section(u' ', 0, 0);
    return QStandardPaths::findExecutable(command);
  }
  return {};
}

inline QStringList RealIconFiles(const QString& shell32) {
  const QStringList themes = {QStringLiteral("/usr/share/icons/hicolor"),
                              QStringLiteral("/usr/share/icons/Adwaita"),
                              QStringLiteral("/usr/share/pixmaps")};
  const QStringList entries =
      FirstFilesOf({QStringLiteral("/usr/share/applications")}, {QStringLiteral("*.desktop")});
  QStringList programs;
  for (const QString& entry : entries) {
    const QString program = ProgramOfEntry(entry);
    if (!program.isEmpty()) programs << program;
  }
  QStringList documents;
  for (const QString& doc :
       FirstFilesOf({QStringLiteral("/usr/share/doc")}, {QStringLiteral("copyright")}, 4000)) {
    if (doc.count(u'/') == 5 && documents.size() < 40) documents << doc;  // /usr/share/doc/PKG/
  }
  const std::vector<QStringList> pools = {
      FirstFilesOf(themes, {QStringLiteral("*.png")}),
      FirstFilesOf({QStringLiteral("/usr/share/icons/hicolor/scalable"),
                    QStringLiteral("/usr/share/icons/Adwaita/scalable")},
                   {QStringLiteral("*.svg")}),
      FirstFilesOf({QStringLiteral("/usr/share/pixmaps")}, {QStringLiteral("*.xpm")}),
      FirstFilesOf({QStringLiteral("/usr/share"), QStringLiteral("/usr/lib")},
                   {QStringLiteral("*.ico")}),
      entries,
      documents,
      programs,
      {QStringLiteral("/usr/bin/ls"), QStringLiteral("/usr/bin/cat"),
       QStringLiteral("/usr/bin/make"), QStringLiteral("/usr/bin/cmake"),
       QStringLiteral("/usr/bin/git"), QStringLiteral("/usr/bin/ninja")},
  };
  QStringList icons;
  for (int i = 0; i < 40; ++i) {
    for (const QStringList& pool : pools) {
      if (!pool.isEmpty()) icons << pool[i % pool.size()];
    }
    if (QFileInfo::exists(shell32)) icons << shell32;
  }
  return icons;
}

inline QByteArray FullProfileWithRealIcons(const QStringList& icons) {
  QByteArray bytes = "[Settei]\r\nUpDown=B\r\nHyoji=F\r\n";
  for (int g = 1; g <= 2970; ++g) {
    const QByteArray n = QByteArray::number(g);
    const QString& icon = icons[(g - 1) % icons.size()];
    const int index = icon.endsWith(QLatin1String(".dll")) ? g % 4 : 0;
    bytes += "[Gp" + n + "]\r\nGpName=Group " + n + "\r\nIconName=" + icon.toUtf8() +
             "\r\nIconNo=" + QByteArray::number(index) + "\r\n";
    for (int k = 1; k <= 10; ++k) {
      const QByteArray a = QByteArray::number(k);
      bytes += "AppName" + a + "=Application " + a + "\r\nExeName" + a + "=/usr/bin/app" + a +
               "\r\nWorkDir" + a + "=/usr/share/app" + a + "\r\n";
    }
  }
  return bytes;
}

}  // namespace qx::bench
