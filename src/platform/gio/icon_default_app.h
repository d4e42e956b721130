#pragma once

#include <QString>
#include <optional>

namespace qx {

// The desktop entry file of the default application for the content type of
// the file or folder at path (a folder's is the file manager), or the
// application's program when it has no entry file. Nothing when the path
// does not exist or no application is set for its type.
std::optional<QString> DefaultApplicationOf(const QString& path);

}  // namespace qx
