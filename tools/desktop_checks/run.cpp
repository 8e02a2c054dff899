// fork and exec with the output in a pipe or in files; the children are reaped here so that
// the game's exit status reaches its check.
#include "run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>

namespace desktop_checks {
namespace {

constexpr int kStopWaits = 100;  // of kStopPollUs: 5 s for a child to end on SIGTERM
constexpr useconds_t kStopPollUs = 50000;

// Exit statuses of children reaped by Ended before their check asked again.
std::map<pid_t, int> g_reaped;

[[noreturn]] void Exec(const Argv& argv, const std::string& display) {
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

void Redirect(int fd, const std::string& file) {
  const int to = open(file.empty() ? "/dev/null" : file.c_str(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (to >= 0) dup2(to, fd);
}

int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

}  // namespace

Output Capture(const Argv& argv, const std::string& display) {
  Output out;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return out;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    Redirect(2, "");
    Exec(argv, display);
  }
  close(fds[1]);
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.text.append(buf, size_t(n));
  close(fds[0]);
  int raw = 0;
  if (pid > 0 && waitpid(pid, &raw, 0) == pid) out.status = StatusOf(raw);
  while (!out.text.empty() && out.text.back() == '\n') out.text.pop_back();
  return out;
}

pid_t Start(const Argv& argv, const std::string& out, const std::string& err,
            const std::string& display) {
  const pid_t pid = fork();
  if (pid == 0) {
    Redirect(1, out);
    if (err == out && !out.empty())
      dup2(1, 2);
    else
      Redirect(2, err);
    Exec(argv, display);
  }
  return pid;
}

pid_t StartIn(const Argv& argv, const std::vector<std::string>& env, const std::string& out) {
  const pid_t pid = fork();
  if (pid == 0) {
    Redirect(1, out);
    dup2(1, 2);
    clearenv();
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    Exec(argv, "");
  }
  return pid;
}

bool Ended(pid_t pid, int* status) {
  if (auto it = g_reaped.find(pid); it != g_reaped.end()) {
    if (status) *status = it->second;
    return true;
  }
  int raw = 0;
  const pid_t r = waitpid(pid, &raw, WNOHANG);
  if (r == 0) return false;
  const int s = r == pid ? StatusOf(raw) : -1;
  g_reaped[pid] = s;
  if (status) *status = s;
  return true;
}

bool Stop(pid_t pid) {
  if (pid <= 0 || Ended(pid, nullptr)) return true;
  kill(pid, SIGCONT);
  kill(pid, SIGTERM);
  // A child that hangs in its handler would hold the whole desktop's run until its
  // timeout, with every check already passed.
  for (int i = 0; i < kStopWaits; ++i) {
    if (Ended(pid, nullptr)) return true;
    usleep(kStopPollUs);
  }
  kill(pid, SIGKILL);
  int raw;
  waitpid(pid, &raw, 0);
  g_reaped[pid] = -1;
  return false;
}

}  // namespace desktop_checks
