/*
 * Builds the profile's section and key names from numbers and reads whole numbers back out of its
 * values.
 */
#include "profile/schema.h"

#include "profile/ini_document.h"

namespace qx {

QString GroupSection(int groupNumber) {
  return QStringLiteral("Gp") + QString::number(groupNumber);
}

int GroupNumber(int page, int slot) { return (page - 1) * kGroupsPerPage + slot; }

QString AppKey(const QString& base, int k) { return base + QString::number(k); }

QString PageSection(int p) { return QStringLiteral("Pg") + QString::number(p); }

int IniWholeNumber(const QString& value) {
  const QString digits = ini::TrimBlanks(value);
  if (digits.isEmpty()) return 0;
  // toInt alone would accept a sign, so the digits are checked first; it then only has to catch
  // overflow.
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return 0;
  }
  bool ok = false;
  const int number = digits.toInt(&ok);
  return ok ? number : 0;
}

}  // namespace qx
