#pragma once

#include <grp.h>
#include <unistd.h>

#include <QProcess>

namespace qx::test {

// Started by the superuser, the child becomes nobody, in the one group
// given, before it runs: for the cases where another user meets the files.
// A test that runs as an ordinary user leaves the child as it is.
inline void StartAsNobody(QProcess& process, gid_t group) {
  if (geteuid() != 0) return;
  process.setChildProcessModifier([group] {
    constexpr uid_t kNobody = 65534;
    if (setgroups(1, &group) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0)
      _exit(97);
  });
}

}  // namespace qx::test
