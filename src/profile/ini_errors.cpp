/*
 * Builds the failure messages shown to the user: the errno value picks a short Japanese
 * explanation, and the system's own text follows it in brackets, so even an error without a case
 * of its own can be told apart.
 */
#include "profile/ini_errors.h"

#include <cerrno>

namespace qx::ini {
namespace {

QString Explanation(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return QStringLiteral("アクセスが拒否されました");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("ディスクの空きが足りません");
    case EFBIG:
      return QStringLiteral("ファイルの大きさの上限を超えました");
    case EROFS:
      return QStringLiteral("読み取り専用のファイルシステムです");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("フォルダーまたはファイルがありません");
    case EIO:
      return QStringLiteral("入出力エラーが起きました");
    case ENAMETOOLONG:
      return QStringLiteral("ファイル名が長すぎます");
    default:
      return QStringLiteral("システムエラーが起きました");
  }
}

}  // namespace

QString SystemFailure(const QString& what, int error) {
  // One arg call fills all three places at once, so a "%2" inside the caller's text, such as in a
  // file name, is not taken for a placeholder.
  return QStringLiteral("%1: %2 (%3)").arg(what, Explanation(error), qt_error_string(error));
}

}  // namespace qx::ini
