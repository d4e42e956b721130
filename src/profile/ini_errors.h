#pragma once

#include <QString>

namespace qx::ini {

// "what: why (system text)", e.g. "一時ファイルを書き込めません: ディスクの空きが
// 足りません (No space left on device)".
QString SystemFailure(const QString& what, int error);

}  // namespace qx::ini
