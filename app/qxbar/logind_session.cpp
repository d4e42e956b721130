#include "logind_session.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace qx {
namespace {

bool CallManager(const char* method, QString* error) {
  QDBusInterface manager(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
  if (!manager.isValid()) {
    if (error) {
      *error = QStringLiteral("ログインマネージャに接続できません: %1")
                   .arg(manager.lastError().message());
    }
    return false;
  }
  const QDBusReply<void> reply = manager.call(QString::fromLatin1(method), true);
  if (!reply.isValid()) {
    if (error) *error = reply.error().message();
    return false;
  }
  return true;
}

}  // namespace

bool LogindSession::PowerOff(QString* error) { return CallManager("PowerOff", error); }
bool LogindSession::Reboot(QString* error) { return CallManager("Reboot", error); }

}  // namespace qx
