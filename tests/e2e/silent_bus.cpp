// Stand-ins for a system bus that fails the bar in the ways a wedged
// machine does, so that no test reaches the real one:
//   qx_silent_bus mute PATH      a socket that takes connections and never says a word
//   qx_silent_bus greet PATH     a socket that lets a client in and then stays silent,
//                                so that the bus never answers its greeting
//   qx_silent_bus logind ADDRESS a logind on that bus that takes every request
//                                and never answers it
// Prints "ready" once it listens, and runs until it is ended.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstdio>

namespace {

// Answers the client's side of the authentication and nothing after it.
void Greet(QLocalSocket* client) {
  QObject::connect(client, &QLocalSocket::readyRead, client, [client] {
    while (client->canReadLine()) {
      const QByteArray line = client->readLine().replace('\0', "").trimmed();
      if (line == "AUTH") client->write("REJECTED EXTERNAL\r\n");
      if (line == "AUTH EXTERNAL") client->write("DATA\r\n");
      if ((line.startsWith("AUTH ") && line != "AUTH EXTERNAL") || line.startsWith("DATA")) {
        client->write("OK 0123456789abcdef0123456789abcdef\r\n");
      }
      if (line.startsWith("NEGOTIATE_UNIX_FD")) client->write("AGREE_UNIX_FD\r\n");
      if (line.startsWith("BEGIN")) client->disconnect();
    }
  });
}

int Listen(const QString& path, bool greet) {
  auto* server = new QLocalServer(qApp);
  QLocalServer::removeServer(path);
  if (!server->listen(path)) {
    std::fprintf(stderr, "qx_silent_bus: %s\n", qPrintable(server->errorString()));
    return 1;
  }
  QObject::connect(server, &QLocalServer::newConnection, [server, greet] {
    while (QLocalSocket* client = server->nextPendingConnection()) {
      if (greet) Greet(client);
    }
  });
  std::puts("ready");
  std::fflush(stdout);
  return QCoreApplication::exec();
}

// Takes every call as handled and never replies.
class SilentManager : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
    std::fprintf(stderr, "qx_silent_bus: %s left unanswered\n", qPrintable(message.member()));
    return true;
  }
};

int ServeLogind(const QString& address) {
  QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("silent"));
  SilentManager manager;
  if (!bus.isConnected() ||
      !bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &manager) ||
      !bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
    std::fprintf(stderr, "qx_silent_bus: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QLatin1String("mute")) return Listen(args[2], false);
  if (args.size() == 3 && args[1] == QLatin1String("greet")) return Listen(args[2], true);
  if (args.size() == 3 && args[1] == QLatin1String("logind")) return ServeLogind(args[2]);
  std::fputs("usage: qx_silent_bus mute|greet PATH | logind ADDRESS\n", stderr);
  return 2;
}
