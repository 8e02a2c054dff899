// Other programs as the checks start them: a command's output captured, a background
// process with its output in files, and the game's end.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace desktop_checks {

using Argv = std::vector<std::string>;

struct Output {
  int status = -1;  // the exit status, or -1 if it could not run or was killed
  std::string text;
};

// Runs ARGV to its end; DISPLAY is the display it runs on when not empty.
Output Capture(const Argv& argv, const std::string& display = "");
// Runs ARGV with its output going to the files (empty: /dev/null), not waiting for it.
pid_t Start(const Argv& argv, const std::string& out, const std::string& err,
            const std::string& display = "");
// As Start, in the environment ENV ("NAME=VALUE" each) in place of this process's own.
pid_t StartIn(const Argv& argv, const std::vector<std::string>& env, const std::string& out);
// Whether a child has ended; its exit status once it has (-1 if killed).
bool Ended(pid_t pid, int* status);
// Ends a child (woken first, in case a probe left it stopped) and reaps it; one that has
// not ended 5 s after SIGTERM is killed, and false returned.
bool Stop(pid_t pid);

}  // namespace desktop_checks
