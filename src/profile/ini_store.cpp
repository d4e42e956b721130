/*
 * Reads values from INI files and changes them on disk. A read locates the file, takes the cached
 * document when the file's identity still matches, and otherwise loads and parses the file whole.
 * Changes run through Modify, which locks the folder, loads the file afresh, hands the document to
 * an edit function and stores the bytes that come back. The edit functions only compute new
 * contents and leave the disk alone. Reads and writes share one document cache, which is brought
 * up to date after a load or a store and cleared of the file when either fails.
 */
#include "profile/ini_store.h"

#include <QFile>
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
  // Taken before the read, not after it, so that a change made while the file is being read does
  // not fall before the time handed to the cache.
  const qint64 before = ini::WallClockNs();
  ini::FileIdentity identity;
  const ReadStatus status =
      ini::ReadWholeFile(where, &loaded->fileBytes, &identity, &loaded->fromCopy, reason);
  if (status != ReadStatus::kOk) {
    cache.Forget(where.path);
    return status;
  }
  loaded->form = ini::FormOf(loaded->fileBytes);
  // The document works on plain bytes: a UTF-16 file is converted first, and exact records whether
  // that can be undone. fileBytes keeps the raw form, which Store passes on as the old contents.
  QByteArray bytes = loaded->form == ini::FileForm::kBytes
                         ? loaded->fileBytes
                         : ini::FromUtf16File(loaded->form, loaded->fileBytes, &loaded->exact);
  DocumentPtr found = cache.FindSameBytes(where.path, bytes);
  if (found == nullptr) found = std::make_shared<const IniDocument>(std::move(bytes));
  // A document over the line limit is neither cached nor handed out, so no read or edit works from
  // part of a file.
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
  // The quick path: the status gained by locating the file is matched against the cached identity,
  // and on a match the file is not read.
  DocumentPtr document = ini::SharedCache().FindTrusted(where.path, ini::IdentityOf(where.status));
  if (document != nullptr) return document;
  Loaded loaded;
  const ReadStatus status = LoadFresh(where, &loaded, &reason);
  // A file that vanished after it was located counts as missing: the result stays ok and the
  // document null.
  if (status == ReadStatus::kFailed) *result = ReadFailure(file, reason);
  return loaded.document;
}

// Blanks go first, then one pair of matching quotes, so blanks inside the quotes survive. A lone
// quote is kept, since a pair needs two characters.
QString ValueText(const IniDocument& document, int line) {
  QByteArrayView value = ini::TrimBlanks(document.RawValue(line));
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\'')) {
    value = value.sliced(1, value.size() - 2);
  }
  // The cut comes after the quotes are gone, so they do not count against the limit, and before
  // decoding, since the limit is in bytes of the file's encoding.
  value = value.first(ini::CutAtBoundary(document.TextEncoding(), value, ini::kMaxValueBytes));
  const qsizetype nul = value.indexOf('\0');
  if (nul >= 0) value = value.first(nul);
  return ini::Decode(document.TextEncoding(), value);
}

// Locates the file again under the lock of its folder.
std::unique_ptr<ini::FolderLock> LockAndLocate(const QString& file, ProfilePath* where,
                                               QString* reason) {
  // Each pass locks the folder last found and locates the file again; the lock counts only if the
  // folder is still the same. Otherwise it is dropped at the end of the pass. The way chosen here
  // is discarded, since Store chooses again under the lock.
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
        // Only now, with the file whole again, may the copies go: until then they may hold the
        // only full contents.
        if (loaded.fromCopy) ini::RemoveKeptCopies(where);
        return true;
      case ini::ReplaceOutcome::kFailed:
        return false;
      case ini::ReplaceOutcome::kOwnerNotKept:
        break;  // the owner keeps the file when it is written where it is
    }
  }
  // Reached when the file is not to be replaced or its owner would be lost. After a cut-off write
  // the old bytes passed here are those of the kept copy, not of the half-written file.
  return ini::RewriteInPlace(where, loaded.fileBytes, fileBytes, written, reason);
}

// The lock is held from before the load until the return, so another program that takes it cannot
// write in between and lose its update. The refusals and size checks come before Store, so they
// leave the file alone.
IniResult Modify(const QString& named, bool createsFile, const Edit& edit) {
  ProfilePath where;
  QString reason;
  if (!ini::LocateProfile(named, &where, &reason)) return Failure(named, reason);
  // Messages name the file as it is spelt in its folder: "Gp.INI" when
  // the caller asked for "Gp.ini" and found that one.
  const QString file = QFile::decodeName(where.named);
  if (!where.exists && !createsFile) return {};
  const auto lock = LockAndLocate(named, &where, &reason);
  if (lock == nullptr) return Failure(file, reason);

  Loaded loaded;
  // where was filled again under the lock, so existence is tested anew; the file may have come or
  // gone since the first look.
  const ReadStatus status =
      where.exists ? LoadFresh(where, &loaded, &reason) : ReadStatus::kMissing;
  if (status == ReadStatus::kFailed) return Failure(file, reason);
  if (status == ReadStatus::kMissing) {
    if (!createsFile) return {};
    // An empty document lets an edit build a new file the same way it changes an old one; the form
    // stays kBytes, so it is written without conversion.
    loaded.document = std::make_shared<const IniDocument>(QByteArray());
  }
  std::optional<QByteArray> bytes = edit(*loaded.document, &reason);
  // The reason marks a refusal, not the absence of bytes: an edit that finds nothing to remove
  // returns no bytes and no reason, and counts as success below.
  if (!reason.isEmpty()) {
    IniResult refused = Failure(file, reason);
    refused.refused = true;
    return refused;
  }
  // A file that a cut-off write left half done gets its whole bytes back
  // even from a change that changes nothing.
  if (!bytes || *bytes == loaded.document->Bytes()) {
    if (!loaded.fromCopy) return {};
    bytes = loaded.document->Bytes();
  }
  auto updated = std::make_shared<const IniDocument>(*bytes);
  const std::optional<QByteArray> fileBytes = FileBytesOf(loaded, *bytes, &reason);
  if (!fileBytes) return Failure(file, reason);
  // The size is that of the disk form, which can exceed the document's: 1,000 ASCII characters are
  // 1,000 bytes in the document but 2,000 in UTF-16.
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

// Returns the first problem found, or an empty text when there is none. Characters that shape a
// line are refused: key a=b with value c would give a=b=c, where the first = ends the key at a.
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

// All or nothing: one text the encoding cannot hold gives no result, so SetEntries can try again
// in UTF-8 for the whole run.
std::optional<std::vector<EncodedEntry>> EncodeEntries(ini::Encoding encoding,
                                                       const QString& section,
                                                       const std::vector<IniEntry>& entries) {
  const auto sectionBytes = ini::Encode(encoding, section);
  if (!sectionBytes) return std::nullopt;
  std::vector<EncodedEntry> encoded;
  for (const IniEntry& entry : entries) {
    auto keyBytes = ini::Encode(encoding, entry.key);
    auto valueBytes = ini::Encode(encoding, entry.value);
    if (!keyBytes || !valueBytes) return std::nullopt;
    encoded.push_back({{ini::FoldName(section), *sectionBytes},
                       {ini::FoldName(entry.key), *keyBytes},
                       *valueBytes});
  }
  return encoded;
}

// How many bytes of an entry line's value a read takes, before the cut at
// kMaxValueBytes; -1 for a line that is no entry.
qsizetype ReadLength(QByteArrayView content) {
  const qsizetype equals = content.indexOf('=');
  if (equals < 0 || content.startsWith('[')) return -1;
  QByteArrayView value = ini::TrimBlanks(content.sliced(equals + 1));
  // Must strip blanks and quotes just as ValueText does, or ConvertKeepingValues would judge
  // another length than a read meets.
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\'')) {
    value = value.sliced(1, value.size() - 2);
  }
  return value.size();
}

// The document in UTF-8, refused when a value that reads back whole now
// would then be too long to.
std::optional<QByteArray> ConvertKeepingValues(const IniDocument& document, QString* reason) {
  QByteArray bytes = ini::ConvertToUtf8(document);
  const IniDocument converted(bytes);
  // Lines are paired by number, which relies on the conversion keeping them in place. A value of
  // 1,500 half-width kana takes 1,500 bytes in code page 932 but 4,500 in UTF-8, over 4,095, so
  // the conversion is refused.
  for (int i = 0; i < document.LineCount() && i < converted.LineCount(); ++i) {
    const qsizetype before = ReadLength(document.Content(i));
    const qsizetype after = ReadLength(converted.Content(i));
    if (before <= ini::kMaxValueBytes && after > ini::kMaxValueBytes) {
      *reason = QStringLiteral(
                    "この文字はファイルを UTF-8 に変えないと書けませんが、変えると %1 行目の値が "
                    "%2 バイトになり、読み戻せなくなります (読み戻せるのは %3 バイトまでです)")
                    .arg(i + 1)
                    .arg(after)
                    .arg(ini::kMaxValueBytes);
      return std::nullopt;
    }
  }
  return bytes;
}

QString TooLongValue(qsizetype bytes) {
  return QStringLiteral("値が長すぎます (%1 バイトあり、読み戻せるのは %2 バイトまでです)")
      .arg(bytes)
      .arg(ini::kMaxValueBytes);
}

// Every entry checked, then all of them set. A text that code page 932
// cannot hold turns the file into UTF-8.
std::optional<QByteArray> SetEntries(const IniDocument& document, const QString& section,
                                     const std::vector<IniEntry>& entries, QString* reason) {
  for (const IniEntry& entry : entries) {
    *reason = NameProblem(section, entry.key, entry.value);
    if (!reason->isEmpty()) return std::nullopt;
  }
  std::unique_ptr<const IniDocument> current;
  const IniDocument* target = &document;
  auto encoded = EncodeEntries(document.TextEncoding(), section, entries);
  if (!encoded) {
    encoded = EncodeEntries(ini::Encoding::kUtf8, section, entries);
    if (!encoded) {
      *reason = QStringLiteral("文字として正しくない UTF-16 (対のないサロゲート) を含みます");
      return std::nullopt;
    }
    std::optional<QByteArray> converted = ConvertKeepingValues(document, reason);
    if (!converted) return std::nullopt;
    // current owns the document that target points to, so both change together; without a
    // conversion target stays on the caller's document.
    current = std::make_unique<const IniDocument>(std::move(*converted));
    target = current.get();
  }
  // Checked only now because the length depends on the encoding settled above: 1,400 kanji are
  // 2,800 bytes in code page 932, but 4,200 in UTF-8 when another text in the same call forces it.
  for (const EncodedEntry& entry : *encoded) {
    if (entry.value.size() > ini::kMaxValueBytes) {
      *reason = TooLongValue(entry.value.size());
      return std::nullopt;
    }
  }
  QByteArray bytes = target->Bytes();
  for (size_t i = 0; i < encoded->size(); ++i) {
    const EncodedEntry& entry = (*encoded)[i];
    bytes = ini::SetValue(*target, entry.section, entry.key, entry.value);
    // SetValue works on a parsed document, so the result is parsed again before the next entry.
    // After the last one it is not, since Modify parses it itself.
    if (i + 1 < encoded->size()) {
      current = std::make_unique<const IniDocument>(bytes);
      target = current.get();
    }
  }
  return bytes;
}

std::optional<QByteArray> RemoveKeys(const IniDocument& document, const QString& section,
                                     const QStringList& keys) {
  std::unique_ptr<const IniDocument> current;
  const IniDocument* target = &document;
  std::optional<QByteArray> bytes;
  for (const QString& key : keys) {
    std::optional<QByteArray> removed =
        ini::RemoveKey(*target, ini::FoldName(section), ini::FoldName(key));
    if (!removed) continue;
    bytes = std::move(removed);
    // Each removal starts from the result of the one before; working from the original document
    // would bring back keys already removed.
    current = std::make_unique<const IniDocument>(*bytes);
    target = current.get();
  }
  return bytes;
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
    // A header without its closing bracket, or with no name, is left out together with its
    // entries.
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
  return WriteIniEntries(section, {IniEntry{key, value}}, file);
}

IniResult WriteIniEntries(const QString& section, const std::vector<IniEntry>& entries,
                          const QString& file) {
  // The edit may capture by reference, since Modify runs it before returning. Passing true lets a
  // missing file be made, which the deletes and the swap do not allow.
  return Modify(file, true, [&](const IniDocument& document, QString* reason) {
    return SetEntries(document, section, entries, reason);
  });
}

IniResult DeleteIniKey(const QString& section, const QString& key, const QString& file) {
  return Modify(file, false, [&](const IniDocument& document, QString*) {
    return ini::RemoveKey(document, ini::FoldName(section), ini::FoldName(key));
  });
}

IniResult DeleteIniKeys(const QString& section, const QStringList& keys, const QString& file) {
  return Modify(file, false, [&](const IniDocument& document, QString*) {
    return RemoveKeys(document, section, keys);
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
    // The dash is a key that passes the checks, so only the section name can be refused here.
    for (const QString& name : {first, second}) {
      *reason = NameProblem(name, QStringLiteral("-"), {});
      if (!reason->isEmpty()) return exchanged;
    }
    // Unlike SetEntries, there is no second try in UTF-8: a name the file's encoding cannot hold
    // refuses the swap.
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
  // The sync needs the path that locating fills in, so it runs only after that succeeded. Neither
  // the folder lock nor the cache takes part.
  if (!ini::LocateProfile(file, &where, &reason) || !ini::SyncToDisk(where, &reason)) {
    return Failure(file, reason);
  }
  return {};
}

}  // namespace qx
