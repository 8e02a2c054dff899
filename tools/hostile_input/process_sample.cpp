// /proc/PID/status and /proc/PID/fd, read as they are.
#include "process_sample.h"

#include <dirent.h>

#include <fstream>
#include <string>

#include "tools/desktop_checks/until.h"

namespace hostile {

std::optional<ProcessSample> SampleProcess(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid);
  std::ifstream status(dir + "/status");
  ProcessSample s;
  s.ms = desktop_checks::NowMs();
  bool rss = false;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      s.rssKb = std::stol(line.substr(6));
      rss = true;
    }
  }
  // A zombie has no memory left to show.
  if (!rss) return std::nullopt;
  DIR* d = opendir((dir + "/fd").c_str());
  if (!d) return std::nullopt;
  while (const dirent* e = readdir(d))
    if (e->d_name[0] != '.') ++s.fds;
  closedir(d);
  return s;
}

}  // namespace hostile
