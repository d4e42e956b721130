#pragma once

// Two sections of a document exchanging their contents in one edit, so that
// the file goes straight from the old contents to the exchanged ones.

#include <QByteArray>
#include <optional>

#include "profile/ini_document.h"
#include "profile/ini_edit.h"

namespace qx::ini {

// The lines of the first block of each section (blank lines dropped, every
// other line byte for byte and in order) move under the other section's
// header. A section that receives no lines is removed; one that does not
// exist yet and receives lines is appended at the end of the file. Later
// blocks of either name, which reads never reached, are removed, so that
// none comes to light; a section exchanged with itself thus keeps only its
// first block's lines. Nothing when the file stays as it is.
std::optional<QByteArray> ExchangeSections(const IniDocument& document, const EncodedName& first,
                                           const EncodedName& second);

}  // namespace qx::ini
