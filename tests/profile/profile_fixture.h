#pragma once

// A temporary folder of profile files and helpers to look at their bytes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "profile/ini_cache.h"
#include "profile/ini_codec.h"
#include "profile/ini_store.h"

namespace qx::testing {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ini::SharedCache().Clear();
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
};

// The bytes of a literal, NULs included.
template <size_t N>
QByteArray Raw(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}

inline QByteArray Cp932(const QString& text) {
  return ini::Encode(ini::Encoding::kCp932, text).value();
}

}  // namespace qx::testing
