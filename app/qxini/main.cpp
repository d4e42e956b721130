// qxini: the profile store from the command line, for scripts and tests.
//   qxini get FILE SECTION KEY
//   qxini set FILE SECTION KEY VALUE
//   qxini delkey FILE SECTION KEY
//   qxini delsection FILE SECTION
//   qxini flush FILE
//   qxini resolve FILE SECTION KEY
// Arguments are UTF-8. Exit status 0 on success, 1 when the store refuses
// or cannot read the file (its reason on stderr), 2 on bad usage. "get"
// prints the value and a line end; a missing file, section or key is an
// empty line and success, as the profile calls read it. "resolve" prints
// the Linux path the value leads to on this machine (a Windows path through
// the user's Wine prefix), or fails with the reason it leads nowhere.
#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "platform/linux/program_paths.h"
#include "platform/linux/windows_paths.h"
#include "profile/ini_store.h"
#include "profile/schema.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: qxini get FILE SECTION KEY\n"
    "       qxini set FILE SECTION KEY VALUE\n"
    "       qxini delkey FILE SECTION KEY\n"
    "       qxini delsection FILE SECTION\n"
    "       qxini flush FILE\n"
    "       qxini resolve FILE SECTION KEY\n";

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

int Usage(const QString& problem) {
  Print(stderr, QStringLiteral("qxini: %1\n").arg(problem));
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

std::optional<QStringList> Utf8Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString argument = decoder.decode(QByteArrayView(argv[i]));
    if (decoder.hasError()) return std::nullopt;
    arguments.append(argument);
  }
  return arguments;
}

int Finish(const qx::IniResult& result) {
  if (result.ok) return 0;
  Print(stderr, QStringLiteral("qxini: %1\n").arg(result.error));
  return kExitFailed;
}

// The stand-in Windows folder of the bar installed or built beside this program.
QString WindowsStandIn() {
  const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return qx::DataFolderFor(folder, QStringLiteral("windows"));
}

int Resolve(const QString& file, const QString& section, const QString& key) {
  const qx::IniValue read = qx::ReadIniChecked(section, key, file);
  if (!read.result.ok) return Finish(read.result);
  if (read.value.isEmpty()) {
    Print(stderr, QStringLiteral("qxini: %1 of [%2] is empty or missing\n").arg(key, section));
    return kExitFailed;
  }
  // The bar takes the profile's Windows folder from the standard tools' first row.
  const QString profileWindows = qx::ReadIni(qx::kGpToolSection, qx::AppKey(qx::kWorkDir, 1), file);
  const qx::ResolvedPath resolved =
      qx::ResolveWindowsPath(read.value, qx::UserWinePrefix(WindowsStandIn(), profileWindows));
  if (!resolved.Resolved()) {
    Print(stderr, QStringLiteral("qxini: %1\n").arg(resolved.reason));
    return kExitFailed;
  }
  Print(stdout, resolved.path + u'\n');
  if (resolved.windows && !QFileInfo::exists(resolved.path)) {
    Print(stderr, QStringLiteral("qxini: %1 does not exist; a Windows accessory of that name "
                                 "starts the program that does its job\n")
                      .arg(resolved.path));
  }
  return std::fflush(stdout) == 0 ? 0 : kExitFailed;
}

int Run(const QStringList& a) {
  if (a.isEmpty()) return Usage(QStringLiteral("no command given"));
  const QString& command = a.front();
  const qsizetype count = a.size() - 1;
  if (command == QStringLiteral("get") && count == 3) {
    const qx::IniValue read = qx::ReadIniChecked(a[2], a[3], a[1]);
    if (!read.result.ok) return Finish(read.result);
    Print(stdout, read.value + u'\n');
    return std::fflush(stdout) == 0 ? 0 : kExitFailed;
  }
  if (command == QStringLiteral("set") && count == 4)
    return Finish(qx::WriteIni(a[2], a[3], a[4], a[1]));
  if (command == QStringLiteral("delkey") && count == 3)
    return Finish(qx::DeleteIniKey(a[2], a[3], a[1]));
  if (command == QStringLiteral("delsection") && count == 2)
    return Finish(qx::DeleteIniSection(a[2], a[1]));
  if (command == QStringLiteral("flush") && count == 1) return Finish(qx::FlushIni(a[1]));
  if (command == QStringLiteral("resolve") && count == 3) return Resolve(a[1], a[2], a[3]);
  const QStringList known{QStringLiteral("get"),    QStringLiteral("set"),
                          QStringLiteral("delkey"), QStringLiteral("delsection"),
                          QStringLiteral("flush"),  QStringLiteral("resolve")};
  if (!known.contains(command)) return Usage(QStringLiteral("unknown command \"%1\"").arg(command));
  return Usage(QStringLiteral("wrong number of arguments for \"%1\"").arg(command));
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<QStringList> arguments = Utf8Arguments(argc, argv);
  if (!arguments) return Usage(QStringLiteral("arguments must be UTF-8"));
  return Run(*arguments);
}
