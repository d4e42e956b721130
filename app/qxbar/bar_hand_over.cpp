/*
 * Passes one command word over the session D-Bus from a second start of the program to the bar
 * already running on the same profile folder. Both ends derive the bus name with BarBusName, so
 * they find each other by the folder alone. In the running bar, Listen registers a Receiver, which
 * takes a call on the bus thread, queues it to its own thread, checks the sender there, replies
 * and then runs the callback. In the second start, HandOverToRunningBar blocks for the reply and
 * turns it into an exit status.
 */
#include "bar_hand_over.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace qx {
namespace {

// Long enough for a bar that is busy loading a page.
constexpr int kAnswerWaitMs = 10000;

const QString kIntrospection = QStringLiteral(
    "<interface name=\"org.qxbar.Bar\">"
    "<method name=\"Command\"><arg name=\"word\" type=\"s\" direction=\"in\"/></method>"
    "</interface>");

// Only a bus that the session names: without one libdbus would start a
// bus daemon of its own for the X display, which nobody else finds.
bool SessionBusNamed(QString* why) {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  // With XDG_RUNTIME_DIR=/run/user/1000 this looks for /run/user/1000/bus. Only the file's
  // existence is checked; whether a bus answers there shows in ConnectSessionBus.
  if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) return true;
  *why = QStringLiteral("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
  return false;
}

bool ConnectSessionBus(QDBusConnection* bus, QString* why) {
  if (!SessionBusNamed(why)) return false;
  *bus = QDBusConnection::sessionBus();
  if (bus->isConnected()) return true;
  *why = QStringLiteral("cannot reach the session bus: %1").arg(bus->lastError().message());
  return false;
}

void Print(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

}  // namespace

// The canonical path gives a symlink and its target one name. It is empty for a folder that does
// not exist, and then the path is hashed as given. The 16 hex digits are 8 of the digest's 20
// bytes. The prefix ends in a letter because D-Bus lets no element of such a name start with a
// digit: a digest 3f... gives p3f...
QString BarBusName(const QString& profileFolder) {
  const QString canonical = QFileInfo(profileFolder).canonicalFilePath();
  const QByteArray key = QCryptographicHash::hash(
      QFile::encodeName(canonical.isEmpty() ? profileFolder : canonical), QCryptographicHash::Sha1);
  return QString::fromLatin1(kBarBusNamePrefix) + QString::fromLatin1(key.toHex().left(16));
}

// Calls come on the bus's own thread; they are answered and carried out on
// the thread of the bar.
class BarHandOver::Receiver : public QDBusVirtualObject {
 public:
  Receiver(QDBusConnection bus, std::function<void(BarCommand)> carryOut)
      : bus_(std::move(bus)), carryOut_(std::move(carryOut)) {}

  QString introspect(const QString& /*path*/) const override { return kIntrospection; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& /*bus*/) override {
    if (message.interface() != QLatin1String(kBarInterface) ||
        message.member() != QLatin1String(kBarCommandMethod)) {
      return false;
    }
    // Answer replies later, so Qt must send no reply of its own. The lambda copies the message
    // because the reference ends with this call; if the receiver is destroyed first, the queued
    // call is dropped.
    message.setDelayedReply(true);
    QMetaObject::invokeMethod(
        this, [this, message] { Answer(message); }, Qt::QueuedConnection);
    return true;
  }

 private:
  void Answer(const QDBusMessage& message) {
    // The session bus lets in only its own user; a bus that lets in others
    // must not move this user's bar.
    const QDBusReply<uint> uid = bus_.interface()->serviceUid(message.service());
    // A failed lookup, such as for a sender that has left the bus, is refused like a foreign user.
    if (!uid.isValid() || uid.value() != getuid()) {
      bus_.send(message.createErrorReply(
          QString::fromLatin1(kAccessDeniedError),
          QStringLiteral("the bar takes commands from its own user only")));
      return;
    }
    const QList<QVariant> arguments = message.arguments();
    // Without the signature check an integer argument 5 would pass as the word "5".
    const QString word =
        message.signature() == QLatin1String("s") ? arguments.value(0).toString() : QString();
    const std::optional<BarCommand> command = BarCommandFromWord(word);
    if (!command) {
      bus_.send(
          message.createErrorReply(QString::fromLatin1(kUnknownCommandError),
                                   QStringLiteral("this bar knows no command \"%1\"").arg(word)));
      return;
    }
    bus_.send(message.createReply());
    carryOut_(*command);
  }

  QDBusConnection bus_;
  std::function<void(BarCommand)> carryOut_;
};

BarHandOver::BarHandOver() = default;

BarHandOver::~BarHandOver() {
  // receiver_ is set only once both registrations succeeded. The bus holds a plain pointer to it,
  // so it is unregistered here, before the member is destroyed.
  if (!receiver_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(QString::fromLatin1(kBarObjectPath));
  bus.unregisterService(name_);
}

bool BarHandOver::Listen(const QString& profileFolder, std::function<void(BarCommand)> carryOut,
                         QString* why) {
  // Without a session bus there is nothing to offer; a second start says
  // that it finds none.
  if (QString none; !SessionBusNamed(&none)) return true;
  QDBusConnection bus(QString{});
  if (!ConnectSessionBus(&bus, why)) return false;
  auto receiver = std::make_unique<Receiver>(bus, std::move(carryOut));
  // The object is offered before the name, so a caller that finds the name also finds the object.
  if (!bus.registerVirtualObject(QString::fromLatin1(kBarObjectPath), receiver.get())) {
    *why = QStringLiteral("cannot offer %1 on the session bus").arg(kBarObjectPath);
    return false;
  }
  const QString name = BarBusName(profileFolder);
  // Fails when another process owns the name, as a bar on the same folder would. The object is
  // then withdrawn, because receiver is destroyed on return.
  if (!bus.registerService(name)) {
    bus.unregisterObject(QString::fromLatin1(kBarObjectPath));
    *why = QStringLiteral("cannot take the name %1 on the session bus: %2")
               .arg(name, bus.lastError().message());
    return false;
  }
  receiver_ = std::move(receiver);
  name_ = name;
  return true;
}

int HandOverToRunningBar(const QString& profileFolder, BarCommand command) {
  const QString option = QStringLiteral("--") + BarCommandWord(command);
  QDBusConnection bus(QString{});
  QString why;
  if (!ConnectSessionBus(&bus, &why)) {
    Print(QStringLiteral("qxbar: %1: %2 cannot reach a running bar\n").arg(why, option));
    return 1;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      BarBusName(profileFolder), QString::fromLatin1(kBarObjectPath),
      QString::fromLatin1(kBarInterface), QString::fromLatin1(kBarCommandMethod));
  // Nothing is started for the name: only a bar that runs answers.
  call.setAutoStartService(false);
  call << BarCommandWord(command);
  const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerWaitMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return 0;
  const QString error = reply.errorName();
  // Both errors mean that nobody owns the name. Other failures, such as a refusal from Answer or
  // no reply within 10000 ms, get the second message.
  if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
      error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
    Print(QStringLiteral("qxbar: no bar runs on the profile folder %1\n").arg(profileFolder));
  } else {
    Print(QStringLiteral("qxbar: the running bar did not take %1: %2\n")
              .arg(option, reply.errorMessage()));
  }
  return 1;
}

}  // namespace qx
