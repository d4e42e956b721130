#pragma once

// A temporary folder of profile files and helpers to look at their bytes.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "profile/ini_cache.h"
#include "profile/ini_codec.h"
#include "profile/ini_store.h"

namespace qx::testing {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(state_.isValid());
    // Copies kept by writes in place go here, not into the real home.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state_.path()));
    ini::SharedCache().Clear();
  }

  // What writes in place keep among the user's files, and leave only
  // when they are cut off.
  QStringList KeptCopies() const {
    return QDir(state_.path() + QStringLiteral("/qxbar"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QString Folder() const { return dir_.path(); }
  QString Path(const QString& name = QStringLiteral("Gp.INI")) const { return dir_.filePath(name); }

  void Put(const QByteArray& bytes, const QString& name = QStringLiteral("Gp.INI")) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  QByteArray Bytes(const QString& name = QStringLiteral("Gp.INI")) const {
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return file.readAll();
  }

  QStringList Entries() const {
    return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
  }

  struct stat Status(const QString& name = QStringLiteral("Gp.INI")) const {
    struct stat status {};
    EXPECT_EQ(lstat(QFile::encodeName(Path(name)).constData(), &status), 0);
    return status;
  }

  QTemporaryDir dir_;
  QTemporaryDir state_;
};

// The user that tests act as when they need someone other than the owner.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

// Runs the body in a child process as the user nobody, member of the extra
// groups; the child's exit code is the body's result.
inline int RunAsNobody(const std::function<int()>& body, const std::vector<gid_t>& groups = {}) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    ini::SharedCache().Clear();
    if (setgroups(groups.size(), groups.data()) != 0 ||
        setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 || setresuid(kNobody, kNobody, kNobody) != 0)
      _exit(97);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#define QX_SKIP_UNLESS_SUPERUSER()                                       \
  if (geteuid() != 0)                                                    \
  GTEST_SKIP() << "acting as another user needs the superuser (CI runs " \
                  "as root)"

// The bytes of a literal, NULs included.
template <size_t N>
QByteArray Raw(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}

inline QByteArray Cp932(const QString& text) {
  return ini::Encode(ini::Encoding::kCp932, text).value();
}

}  // namespace qx::testing
