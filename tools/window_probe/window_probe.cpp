// Looks at a program's windows from the X server's side, for the end-to-end tests and the
// desktop matrix: one line per item, made for shell scripts to read. The subcommands and
// their help are the table in commands.cpp; the checks are the window_probe_checks library.
#include <cstdio>
#include <cstdlib>

#include "tools/window_probe/commands.h"
#include "tools/window_probe/session.h"

int main(int argc, char** argv) {
  if (argc < 2) return probe::Usage();
  probe::Session session(std::getenv("WINDOW_PROBE_OUTPUT"));
  if (!session.Error().empty()) {
    std::fprintf(stderr, "window_probe: %s\n", session.Error().c_str());
    return 2;
  }
  const probe::Command* cmd = probe::FindCommand(argv[1], argc - 2);
  int status = cmd ? cmd->run(session, {argv + 2, size_t(argc - 2)}) : 2;
  if (status < 0 || !cmd) status = probe::Usage();
  std::fflush(stdout);
  return status;
}
