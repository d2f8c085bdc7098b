// Runs one step of a test as a user without privileges. The superuser writes into any folder, so
// a test that needs a write to be refused runs that step in a child process that gives up its
// rights (user and group "nobody", no other groups) and hands its answer back through a pipe; any
// other user runs the step in place.
#pragma once

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace rztest {

/// Answers the text `step` answers when run without the superuser's rights; a text saying why
/// when the rights cannot be given up.
inline std::string runUnprivileged(const std::function<std::string()>& step) {
  if (::geteuid() != 0) return step();
  const passwd* nobody = ::getpwnam("nobody");
  int ends[2];
  if (nobody == nullptr || ::pipe(ends) != 0) return "no user nobody or no pipe";
  const uid_t user = nobody->pw_uid;
  const gid_t group = nobody->pw_gid;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
    const std::string text = dropped ? step() : "cannot give up the superuser's rights";
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t written = ::write(ends[1], text.data() + done, text.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    ::_exit(0);  // no exit handlers: they belong to the parent
  }
  ::close(ends[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof(buffer))) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

}  // namespace rztest
