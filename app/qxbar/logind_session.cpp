#include "logind_session.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/qt/x11_window_hints.h"

namespace qx {
namespace {

// Reaching the system bus and registering on it take a moment; a bus that
// is there but silent must not keep the bar.
constexpr int kBusWaitMs = 3000;
// logind may wait for the user at a password dialog of the desktop.
constexpr int kAnswerWaitMs = 120000;

// What an asynchronous step gives back. Shared with the callback, which
// may come after the step was given up (it then finds nobody waiting).
struct Outcome {
  bool done = false;
  GDBusConnection* connection = nullptr;
  GVariant* reply = nullptr;
  GError* error = nullptr;
  ~Outcome() {
    if (connection != nullptr) g_object_unref(connection);
    if (reply != nullptr) g_variant_unref(reply);
    if (error != nullptr) g_error_free(error);
  }
};

using OutcomePtr = std::shared_ptr<Outcome>;

void OnConnected(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<OutcomePtr> outcome(static_cast<OutcomePtr*>(data));
  (*outcome)->connection = g_dbus_connection_new_for_address_finish(result, &(*outcome)->error);
  (*outcome)->done = true;
}

void OnReply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<OutcomePtr> outcome(static_cast<OutcomePtr*>(data));
  (*outcome)->reply = g_dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source),
                                                    result, &(*outcome)->error);
  (*outcome)->done = true;
}

gboolean OnDeadline(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

// The calls run on a main context of their own, so that nothing of the
// bar runs while they wait (its windows are out of the way by then).
class BusCall {
 public:
  BusCall() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
  ~BusCall() {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    if (connection_ != nullptr) g_object_unref(connection_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  BusCall(const BusCall&) = delete;
  BusCall& operator=(const BusCall&) = delete;

  bool Connect(QString* error) {
    GError* failure = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, cancellable_, &failure);
    if (address == nullptr) {
      *error = QStringLiteral("システムバスのアドレスがわかりません: %1").arg(Message(failure));
      g_error_free(failure);
      return false;
    }
    address_ = QString::fromUtf8(address);
    // Not as a bus connection: GIO would then wait for the bus's greeting
    // with no way to give up. The greeting is asked for below.
    const auto outcome = std::make_shared<Outcome>();
    g_dbus_connection_new_for_address(address, G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT,
                                      nullptr, cancellable_, OnConnected, new OutcomePtr(outcome));
    g_free(address);
    if (!WaitFor(*outcome, RemainingBusWait())) {
      *error = QStringLiteral("システムバス (%1) が %2 秒たっても応答しません")
                   .arg(address_)
                   .arg(kBusWaitMs / 1000);
      return false;
    }
    if (outcome->connection == nullptr) {
      *error = QStringLiteral("システムバス (%1) に接続できません: %2")
                   .arg(address_, Message(outcome->error));
      return false;
    }
    connection_ = std::exchange(outcome->connection, nullptr);
    return Register(error);
  }

  bool CallManager(const char* method, QString* error) {
    const auto outcome = Call("org.freedesktop.login1", "/org/freedesktop/login1",
                              "org.freedesktop.login1.Manager", method, g_variant_new("(b)", TRUE),
                              G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION, kAnswerWaitMs);
    if (!outcome->done || TimedOut(*outcome)) {
      *error = QStringLiteral("ログインマネージャ (logind) が %1 秒たっても答えません")
                   .arg(kAnswerWaitMs / 1000);
      return false;
    }
    if (outcome->error != nullptr) {
      *error =
          QStringLiteral("ログインマネージャに要求できません: %1").arg(Message(outcome->error));
      return false;
    }
    return true;
  }

 private:
  // Every message on a bus starts with the greeting that gives the
  // connection its name; the bus answers nothing before it.
  bool Register(QString* error) {
    const auto outcome =
        Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello",
             nullptr, G_DBUS_CALL_FLAGS_NONE, RemainingBusWait());
    if (!outcome->done || TimedOut(*outcome)) {
      *error = QStringLiteral("システムバス (%1) が %2 秒たっても接続を受け付けません")
                   .arg(address_)
                   .arg(kBusWaitMs / 1000);
      return false;
    }
    if (outcome->error != nullptr) {
      *error = QStringLiteral("システムバス (%1) に接続できません: %2")
                   .arg(address_, Message(outcome->error));
      return false;
    }
    return true;
  }

  OutcomePtr Call(const char* name, const char* path, const char* interface, const char* method,
                  GVariant* arguments, GDBusCallFlags flags, int waitMs) {
    const auto outcome = std::make_shared<Outcome>();
    g_dbus_connection_call(connection_, name, path, interface, method, arguments, nullptr, flags,
                           waitMs, cancellable_, OnReply, new OutcomePtr(outcome));
    WaitFor(*outcome, waitMs);
    return outcome;
  }

  // Reaching the bus and registering on it share one wait.
  int RemainingBusWait() const {
    const gint64 left = (busDeadlineUs_ - g_get_monotonic_time()) / 1000;
    return static_cast<int>(std::max<gint64>(left, 1));
  }

  // Runs the context until the step is done or the time is up.
  bool WaitFor(const Outcome& outcome, int waitMs) {
    bool late = false;
    GSource* deadline = g_timeout_source_new(static_cast<guint>(waitMs));
    g_source_set_callback(deadline, OnDeadline, &late, nullptr);
    g_source_attach(deadline, context_);
    while (!outcome.done && !late) g_main_context_iteration(context_, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
    return outcome.done;
  }

  static bool TimedOut(const Outcome& outcome) {
    return outcome.error != nullptr &&
           g_error_matches(outcome.error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT);
  }

  static QString Message(const GError* error) {
    return error == nullptr ? QString() : QString::fromUtf8(error->message);
  }

  GMainContext* context_;
  GCancellable* cancellable_ = g_cancellable_new();
  GDBusConnection* connection_ = nullptr;
  QString address_;
  const gint64 busDeadlineUs_ = g_get_monotonic_time() + gint64{kBusWaitMs} * 1000;
};

bool AskManager(const char* method, QString* error) {
  QString reason;
  BusCall bus;
  bool asked = bus.Connect(&reason);
  if (asked) {
    // The desktop may now ask for a password; the bar is on its way out and
    // must not stand in front of that dialog.
    HideEveryWindowNow();
    asked = bus.CallManager(method, &reason);
  }
  if (!asked && error != nullptr) *error = reason;
  return asked;
}

}  // namespace

bool LogindSession::PowerOff(QString* error) { return AskManager("PowerOff", error); }
bool LogindSession::Reboot(QString* error) { return AskManager("Reboot", error); }

}  // namespace qx
