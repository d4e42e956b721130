#pragma once

// The parsed profile files of this process, checked on every use against
// the file on disk so that a change by the other program is seen at once.

#include <QByteArray>
#include <memory>
#include <vector>

#include "profile/ini_document.h"
#include "profile/ini_file.h"

namespace qx::ini {

using DocumentPtr = std::shared_ptr<const IniDocument>;

class DocumentCache {
 public:
  // The cached document when the file's identity is still the one it was
  // read with and that identity can be trusted on its own; null otherwise.
  DocumentPtr FindTrusted(const QByteArray& path, const FileIdentity& identity);

  // The cached document when its bytes are exactly these, sparing a parse.
  DocumentPtr FindSameBytes(const QByteArray& path, const QByteArray& bytes);

  // Keeps the document as the file's content at verifiedAtNs (a wall-clock
  // time taken before the bytes were read or written).
  void Store(const QByteArray& path, const FileIdentity& identity, DocumentPtr document,
             qint64 verifiedAtNs);
  void Forget(const QByteArray& path);
  void Clear();

  int FileCount() const { return static_cast<int>(entries_.size()); }
  qsizetype ByteCount() const;

 private:
  struct Entry {
    QByteArray path;
    FileIdentity identity;
    DocumentPtr document;
    qint64 verifiedAtNs = 0;
    quint64 lastUse = 0;
  };
  Entry* Find(const QByteArray& path);
  void Evict();

  std::vector<Entry> entries_;
  quint64 useCounter_ = 0;
};

// The one cache of this process.
DocumentCache& SharedCache();

}  // namespace qx::ini
