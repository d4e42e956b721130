#pragma once

// The changes that the store makes to a document, as new file contents in
// which every line the change does not touch keeps its bytes.

#include <QByteArray>
#include <optional>

#include "profile/ini_document.h"

namespace qx::ini {

// A name or value already encoded in the document's encoding, and the
// folded form by which it is looked up.
struct EncodedName {
  QByteArray folded;
  QByteArray bytes;
};

// The value's line replaced in place, or a new line at the end of its
// section, or a new section at the end of the file. New lines end in CR LF.
QByteArray SetValue(const IniDocument& document, const EncodedName& section, const EncodedName& key,
                    const QByteArray& value);

// Every line of that key in the first section of that name removed;
// nothing when there is none.
std::optional<QByteArray> RemoveKey(const IniDocument& document, const QByteArray& foldedSection,
                                    const QByteArray& foldedKey);

// Every section of that name removed, header and lines; nothing when there
// is none.
std::optional<QByteArray> RemoveSection(const IniDocument& document,
                                        const QByteArray& foldedSection);

// The document in UTF-8 with a byte-order mark. A line that is valid code
// page 932 is converted; any other line keeps its bytes, so that nothing
// the file held is lost (such a line was no readable text before either).
QByteArray ConvertToUtf8(const IniDocument& document);

// How a value is written so that it reads back as itself: inside double
// quotes when reading would otherwise trim blanks or strip quotes from it.
QByteArray StoredValue(const QByteArray& value);

}  // namespace qx::ini
