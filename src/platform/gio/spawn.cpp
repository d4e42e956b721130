/*
 * Splits command lines, tells programs from documents by their first bytes, and starts programs
 * with no shell in between. A start collects its session, signal, folder and descriptor settings
 * in a SpawnSetup, and the first step to fail ends it with that step's error number. A started
 * child is left to a GLib child watch, so the default main context has to keep running for it to
 * be reaped.
 */
#include "platform/gio/spawn.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qx {
namespace {

// Owns the attributes and file actions of one start.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // The program gets a clean process state, whatever the bar blocks or handles.
  int OwnSessionWithDefaultSignals() {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Blocked and ignored signals both survive an exec, so the mask is emptied and every signal is
    // put back to its default.
    if (int failure = posix_spawnattr_setsigmask(&attributes_, &none)) return failure;
    if (int failure = posix_spawnattr_setsigdefault(&attributes_, &all)) return failure;
    return posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }

  int Descriptors(const QByteArray& workDir) {
    if (int failure =
            posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0)) {
      return failure;
    }
    // The folder is changed before the exec, so a relative program path with a "/" in it is
    // resolved against workDir.
    if (!workDir.isEmpty()) {
      if (int failure = posix_spawn_file_actions_addchdir_np(&actions_, workDir.constData())) {
        return failure;
      }
    }
    // Closes descriptor 3 and up; standard output and error stay shared with the bar.
    return posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
  }

  const posix_spawnattr_t* Attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

// The watch has already collected the exit status when this runs; it just releases the pid.
void Reap(GPid pid, gint, gpointer) { g_spawn_close_pid(pid); }

}  // namespace

std::optional<std::vector<QByteArray>> SplitCommandLine(const QString& commandLine,
                                                        QString* error) {
  const QByteArray line = commandLine.toUtf8();
  gint argc = 0;
  gchar** argv = nullptr;
  GError* failure = nullptr;
  if (!g_shell_parse_argv(line.constData(), &argc, &argv, &failure)) {
    if (error) *error = QString::fromUtf8(failure->message);
    g_error_free(failure);
    return std::nullopt;
  }
  // Each word is copied into its own QByteArray, so the GLib array can be freed right after.
  std::vector<QByteArray> args(argv, argv + argc);
  g_strfreev(argv);
  return args;
}

bool IsProgramFile(const QByteArray& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  constexpr char kElf[] = {0x7f, 'E', 'L', 'F'};
  char magic[sizeof kElf] = {};
  const ssize_t count = read(fd, magic, sizeof magic);
  close(fd);
  // A failed read gives -1 and passes neither test; a file of two bytes can still match "#!".
  if (count == sizeof magic && std::memcmp(magic, kElf, sizeof kElf) == 0) return true;
  return count >= 2 && magic[0] == '#' && magic[1] == '!';
}

int SpawnDetached(const std::vector<QByteArray>& argv, const QByteArray& workDir) {
  if (argv.empty() || argv.front().isEmpty()) return ENOENT;
  SpawnSetup setup;
  if (int failure = setup.OwnSessionWithDefaultSignals()) return failure;
  if (int failure = setup.Descriptors(workDir)) return failure;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow from argv, which outlives the spawn call.
  for (const QByteArray& arg : argv) args.push_back(const_cast<char*>(arg.constData()));
  args.push_back(nullptr);
  // glibc's posix_spawnp neither asks /bin/sh to run a file the kernel calls
  // no program (ENOEXEC) nor does so during the PATH search.
  pid_t pid = 0;
  if (int failure = posix_spawnp(&pid, args.front(), setup.Actions(), setup.Attributes(),
                                 args.data(), environ)) {
    return failure;
  }
  g_child_watch_add(pid, Reap, nullptr);
  return 0;
}

}  // namespace qx
