// Reading /proc/PID/stat for the process's state.
#include "tools/window_probe/process.h"

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace probe {

namespace {
// The stat line's text after the command's closing parenthesis; empty if the process is gone.
bool StatLine(pid_t pid, std::string& line, size_t& paren) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!std::getline(stat, line)) return false;
  paren = line.rfind(')');
  return true;
}
}  // namespace

bool Stopped(pid_t pid) {
  std::string line;
  size_t paren = 0;
  if (!StatLine(pid, line, paren)) return true;
  const char state = paren + 2 < line.size() ? line[paren + 2] : '?';
  return state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

bool Ended(pid_t pid) {
  std::string line;
  size_t paren = 0;
  if (!StatLine(pid, line, paren)) return true;
  return paren == std::string::npos || line.compare(paren, 3, ") Z") == 0;
}

void StopAndSettle(pid_t pid) {
  kill(pid, SIGSTOP);
  while (!Stopped(pid)) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

}  // namespace probe
