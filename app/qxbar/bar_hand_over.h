#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/bar_command.h"

namespace qx {

// The running bar's door on the session bus, one name per profile folder:
// a second start hands its command through it and ends.
//   name       kBarBusNamePrefix + 16 hex digits of the SHA-1 of the
//              folder's canonical path (BarBusName)
//   object     kBarObjectPath
//   interface  kBarInterface, method Command(s word): the word of a
//              BarCommand; answered as soon as the bar took it, before it
//              acts, so that a command that opens a modal window never
//              keeps the caller waiting
inline constexpr char kBarBusNamePrefix[] = "org.qxbar.Bar.p";
inline constexpr char kBarObjectPath[] = "/org/qxbar/Bar";
inline constexpr char kBarInterface[] = "org.qxbar.Bar";
inline constexpr char kBarCommandMethod[] = "Command";
inline constexpr char kUnknownCommandError[] = "org.qxbar.Bar.Error.UnknownCommand";
inline constexpr char kAccessDeniedError[] = "org.qxbar.Bar.Error.AccessDenied";

QString BarBusName(const QString& profileFolder);

// Held by the running bar for its life.
class BarHandOver {
 public:
  BarHandOver();
  ~BarHandOver();
  BarHandOver(const BarHandOver&) = delete;
  BarHandOver& operator=(const BarHandOver&) = delete;

  // Takes the folder's name; every command that comes is given to
  // carryOut on this thread. False and the reason when the session bus
  // cannot be reached or the name cannot be had; true and nothing offered
  // when the environment names no session bus.
  bool Listen(const QString& profileFolder, std::function<void(BarCommand)> carryOut, QString* why);

 private:
  class Receiver;
  std::unique_ptr<Receiver> receiver_;
  QString name_;
};

// The second start: hands command to the bar of profileFolder. Gives the
// exit status, 0 when the bar took it, else 1 with the reason on stderr.
// Needs an application object, no display.
int HandOverToRunningBar(const QString& profileFolder, BarCommand command);

}  // namespace qx
