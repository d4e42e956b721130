#include "profile/ini_store.h"

#include <functional>
#include <memory>
#include <optional>

#include "profile/ini_cache.h"
#include "profile/ini_edit.h"
#include "profile/ini_exchange.h"
#include "profile/ini_file.h"
#include "profile/ini_limits.h"

namespace qx {
namespace {

using ini::DocumentPtr;
using ini::IniDocument;
using ini::ProfilePath;
using ini::ReadStatus;

// Returns the new contents, or nothing when the file stays as it is; a
// reason set means the change is refused.
using Edit = std::function<std::optional<QByteArray>(const IniDocument&, QString* reason)>;

// A link may be pointed elsewhere between locating the file and taking the
// lock; the lock is then taken again on the new folder.
constexpr int kLocateAttempts = 4;

IniResult Failure(const QString& file, const QString& reason) {
  return IniResult{false,
                   QStringLiteral("設定ファイル「%1」に書き込めません: %2").arg(file, reason), file,
                   reason};
}

IniResult ReadFailure(const QString& file, const QString& reason) {
  return IniResult{false, QStringLiteral("設定ファイル「%1」を読めません: %2").arg(file, reason),
                   file, reason};
}

// A file as the store holds it, and what writing it back needs.
struct Loaded {
  DocumentPtr document;
  QByteArray fileBytes;  // as they lie on disk, or in the copy a cut-off write kept
  ini::FileForm form = ini::FileForm::kBytes;
  bool exact = true;      // the document gives the file back byte for byte
  bool fromCopy = false;  // the file itself is half written
};

// Reads the file whole, reusing the cached document when the bytes are
// the cached ones, and leaves the result in the cache.
ReadStatus LoadFresh(const ProfilePath& where, Loaded* loaded, QString* reason) {
  ini::DocumentCache& cache = ini::SharedCache();
  const qint64 before = ini::WallClockNs();
  ini::FileIdentity identity;
  const ReadStatus status =
      ini::ReadWholeFile(where, &loaded->fileBytes, &identity, &loaded->fromCopy, reason);
  if (status != ReadStatus::kOk) {
    cache.Forget(where.path);
    return status;
  }
  loaded->form = ini::FormOf(loaded->fileBytes);
  QByteArray bytes = loaded->form == ini::FileForm::kBytes
                         ? loaded->fileBytes
                         : ini::FromUtf16File(loaded->form, loaded->fileBytes, &loaded->exact);
  DocumentPtr found = cache.FindSameBytes(where.path, bytes);
  if (found == nullptr) found = std::make_shared<const IniDocument>(std::move(bytes));
  if (!found->Complete()) {
    cache.Forget(where.path);
    *reason =
        QStringLiteral("設定ファイルの行が多すぎます (%1 行を超えています)").arg(ini::kMaxLines);
    return ReadStatus::kFailed;
  }
  cache.Store(where.path, identity, found, before);
  loaded->document = std::move(found);
  return ReadStatus::kOk;
}

// The document to read from; null with an ok result when there is no file.
DocumentPtr LoadForRead(const QString& file, IniResult* result) {
  ProfilePath where;
  QString reason;
  if (!ini::LocateProfile(file, &where, &reason)) {
    *result = ReadFailure(file, reason);
    return nullptr;
  }
  if (!where.exists) return nullptr;
  DocumentPtr document = ini::SharedCache().FindTrusted(where.path, ini::IdentityOf(where.status));
  if (document != nullptr) return document;
  Loaded loaded;
  const ReadStatus status = LoadFresh(where, &loaded, &reason);
  if (status == ReadStatus::kFailed) *result = ReadFailure(file, reason);
  return loaded.document;
}

QString ValueText(const IniDocument& document, int line) {
  QByteArrayView value = ini::TrimBlanks(document.RawValue(line));
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\'')) {
    value = value.sliced(1, value.size() - 2);
  }
  value = value.first(ini::CutAtBoundary(document.TextEncoding(), value, ini::kMaxValueBytes));
  const qsizetype nul = value.indexOf('\0');
  if (nul >= 0) value = value.first(nul);
  return ini::Decode(document.TextEncoding(), value);
}

// Locates the file again under the lock of its folder.
std::unique_ptr<ini::FolderLock> LockAndLocate(const QString& file, ProfilePath* where,
                                               QString* reason) {
  for (int attempt = 0; attempt < kLocateAttempts; ++attempt) {
    // Without a file the write is certain to create one: say why it cannot.
    ini::WriteWay way = ini::WriteWay::kReplace;
    if (!where->exists && !ini::ChooseWriteWay(*where, &way, reason)) return nullptr;
    auto lock = ini::FolderLock::Acquire(where->folder, reason);
    if (lock == nullptr) return nullptr;
    const QByteArray lockedFolder = where->folder;
    if (!ini::LocateProfile(file, where, reason)) return nullptr;
    if (where->folder == lockedFolder) return lock;
  }
  *reason = QStringLiteral("設定ファイルへのリンクが書き換わり続けています");
  return nullptr;
}

// The bytes for the disk, in the file's own form.
std::optional<QByteArray> FileBytesOf(const Loaded& loaded, const QByteArray& bytes,
                                      QString* reason) {
  if (loaded.form == ini::FileForm::kBytes) return bytes;
  if (!loaded.exact) {
    *reason = QStringLiteral(
        "UTF-16 の設定ファイルに UTF-16 として正しくない部分があり、書き戻すと失われます");
    return std::nullopt;
  }
  return ini::ToUtf16File(loaded.form, bytes);
}

// Puts the bytes on disk the way the file allows.
bool Store(const ProfilePath& where, const ini::FolderLock& lock, const Loaded& loaded,
           const QByteArray& fileBytes, ini::FileIdentity* written, QString* reason) {
  ini::WriteWay way = ini::WriteWay::kReplace;
  if (!ini::ChooseWriteWay(where, &way, reason)) return false;
  ini::RemoveStaleTemporaries(where);
  if (way == ini::WriteWay::kReplace) {
    switch (ini::ReplaceFile(where, lock.Descriptor(), fileBytes, written, reason)) {
      case ini::ReplaceOutcome::kDone:
        if (loaded.fromCopy) ini::RemoveKeptCopies(where);
        return true;
      case ini::ReplaceOutcome::kFailed:
        return false;
      case ini::ReplaceOutcome::kOwnerNotKept:
        break;  // the owner keeps the file when it is written where it is
    }
  }
  return ini::RewriteInPlace(where, loaded.fileBytes, fileBytes, written, reason);
}

IniResult Modify(const QString& file, bool createsFile, const Edit& edit) {
  ProfilePath where;
  QString reason;
  if (!ini::LocateProfile(file, &where, &reason)) return Failure(file, reason);
  if (!where.exists && !createsFile) return {};
  const auto lock = LockAndLocate(file, &where, &reason);
  if (lock == nullptr) return Failure(file, reason);

  Loaded loaded;
  const ReadStatus status =
      where.exists ? LoadFresh(where, &loaded, &reason) : ReadStatus::kMissing;
  if (status == ReadStatus::kFailed) return Failure(file, reason);
  if (status == ReadStatus::kMissing) {
    if (!createsFile) return {};
    loaded.document = std::make_shared<const IniDocument>(QByteArray());
  }
  std::optional<QByteArray> bytes = edit(*loaded.document, &reason);
  if (!reason.isEmpty()) return Failure(file, reason);
  // A file that a cut-off write left half done gets its whole bytes back
  // even from a change that changes nothing.
  if (!bytes || *bytes == loaded.document->Bytes()) {
    if (!loaded.fromCopy) return {};
    bytes = loaded.document->Bytes();
  }
  auto updated = std::make_shared<const IniDocument>(*bytes);
  const std::optional<QByteArray> fileBytes = FileBytesOf(loaded, *bytes, &reason);
  if (!fileBytes) return Failure(file, reason);
  if (fileBytes->size() > ini::kMaxFileBytes || !updated->Complete()) {
    return Failure(file,
                   QStringLiteral("設定ファイルが大きくなりすぎます (%1 バイトか %2 行を超えます)")
                       .arg(ini::kMaxFileBytes)
                       .arg(ini::kMaxLines));
  }
  const qint64 before = ini::WallClockNs();
  ini::FileIdentity written;
  if (!Store(where, *lock, loaded, *fileBytes, &written, &reason)) {
    ini::SharedCache().Forget(where.path);
    return Failure(file, reason);
  }
  ini::SharedCache().Store(where.path, written, std::move(updated), before);
  return {};
}

QString NameProblem(const QString& section, const QString& key, const QString& value) {
  const auto hasAny = [](const QString& text, QStringView chars) {
    for (QChar c : chars) {
      if (text.contains(c)) return true;
    }
    return false;
  };
  static const QString kBreaks = QStringLiteral("\r\n") + QChar(u'\0');
  if (ini::TrimBlanks(section).isEmpty()) return QStringLiteral("セクション名が空です");
  if (hasAny(section, kBreaks + u']'))
    return QStringLiteral("セクション名に使えない文字 (]、改行、NUL) があります");
  const QString trimmedKey = ini::TrimBlanks(key);
  if (trimmedKey.isEmpty()) return QStringLiteral("キー名が空です");
  if (hasAny(key, kBreaks + u'='))
    return QStringLiteral("キー名に使えない文字 (=、改行、NUL) があります");
  if (trimmedKey.startsWith(u'[') || trimmedKey.startsWith(u';'))
    return QStringLiteral("キー名を [ や ; で始めることはできません");
  if (hasAny(value, kBreaks)) return QStringLiteral("値に改行や NUL 文字は使えません");
  return {};
}

struct EncodedEntry {
  ini::EncodedName section;
  ini::EncodedName key;
  QByteArray value;
};

std::optional<EncodedEntry> EncodeEntry(ini::Encoding encoding, const QString& section,
                                        const QString& key, const QString& value) {
  auto sectionBytes = ini::Encode(encoding, section);
  auto keyBytes = ini::Encode(encoding, key);
  auto valueBytes = ini::Encode(encoding, value);
  if (!sectionBytes || !keyBytes || !valueBytes) return std::nullopt;
  return EncodedEntry{
      {ini::FoldName(section), *sectionBytes}, {ini::FoldName(key), *keyBytes}, *valueBytes};
}

// A text that code page 932 cannot hold turns the file into UTF-8.
std::optional<QByteArray> SetEntry(const IniDocument& document, const QString& section,
                                   const QString& key, const QString& value, QString* reason) {
  *reason = NameProblem(section, key, value);
  if (!reason->isEmpty()) return std::nullopt;
  if (auto entry = EncodeEntry(document.TextEncoding(), section, key, value)) {
    return ini::SetValue(document, entry->section, entry->key, entry->value);
  }
  const auto entry = EncodeEntry(ini::Encoding::kUtf8, section, key, value);
  if (!entry) {
    *reason = QStringLiteral("文字として正しくない UTF-16 (対のないサロゲート) を含みます");
    return std::nullopt;
  }
  const IniDocument converted(ini::ConvertToUtf8(document));
  return ini::SetValue(converted, entry->section, entry->key, entry->value);
}

}  // namespace

IniValue ReadIniChecked(const QString& section, const QString& key, const QString& file) {
  IniValue read;
  const DocumentPtr document = LoadForRead(file, &read.result);
  if (document == nullptr) return read;
  const int s = document->FindSection(ini::FoldName(section));
  if (s < 0) return read;
  const std::vector<int> lines = document->FindKeys(s, ini::FoldName(key), true);
  if (!lines.empty()) read.value = ValueText(*document, lines.front());
  return read;
}

QString ReadIni(const QString& section, const QString& key, const QString& file) {
  return ReadIniChecked(section, key, file).value;
}

std::vector<IniSectionEntries> ReadIniSections(const QString& file, IniResult* result) {
  std::vector<IniSectionEntries> sections;
  IniResult read;
  const DocumentPtr document = LoadForRead(file, &read);
  if (result != nullptr) *result = read;
  if (document == nullptr) return sections;
  const ini::Encoding encoding = document->TextEncoding();
  for (const ini::IniSection& section : document->Sections()) {
    bool closed = false;
    const QByteArrayView name = document->HeaderName(section.header, &closed);
    if (!closed || name.isEmpty()) continue;
    IniSectionEntries& out = sections.emplace_back();
    out.name = ini::Decode(encoding, name);
    for (int line = section.header + 1; line < section.end; ++line) {
      if (!document->IsContentLine(line)) continue;
      const QByteArrayView key = IniDocument::KeyNameOf(document->Content(line));
      if (key.isEmpty()) continue;
      out.entries.push_back({ini::Decode(encoding, key), ValueText(*document, line)});
    }
  }
  return sections;
}

IniResult WriteIni(const QString& section, const QString& key, const QString& value,
                   const QString& file) {
  return Modify(file, true, [&](const IniDocument& document, QString* reason) {
    return SetEntry(document, section, key, value, reason);
  });
}

IniResult DeleteIniKey(const QString& section, const QString& key, const QString& file) {
  return Modify(file, false, [&](const IniDocument& document, QString*) {
    return ini::RemoveKey(document, ini::FoldName(section), ini::FoldName(key));
  });
}

IniResult DeleteIniSection(const QString& section, const QString& file) {
  return Modify(file, false, [&](const IniDocument& document, QString*) {
    return ini::RemoveSection(document, ini::FoldName(section));
  });
}

IniResult SwapIniSections(const QString& first, const QString& second, const QString& file) {
  return Modify(file, false, [&](const IniDocument& document, QString* reason) {
    std::optional<QByteArray> exchanged;
    for (const QString& name : {first, second}) {
      *reason = NameProblem(name, QStringLiteral("-"), {});
      if (!reason->isEmpty()) return exchanged;
    }
    const auto a = ini::Encode(document.TextEncoding(), first);
    const auto b = ini::Encode(document.TextEncoding(), second);
    if (!a || !b) {
      *reason = QStringLiteral("セクション名をこのファイルの文字コードで書けません");
      return exchanged;
    }
    exchanged =
        ini::ExchangeSections(document, {ini::FoldName(first), *a}, {ini::FoldName(second), *b});
    return exchanged;
  });
}

IniResult FlushIni(const QString& file) {
  ProfilePath where;
  QString reason;
  if (!ini::LocateProfile(file, &where, &reason) || !ini::SyncToDisk(where, &reason)) {
    return Failure(file, reason);
  }
  return {};
}

}  // namespace qx
