// x_requests: the game's X requests from the X server's side, read from xtrace's output of
// a game played by tools/autopilot with TARO_MARK_PASSES=1, and the autopilot's own output
// (its pass_phases line says what each marked pass was). Prints key=value lines: all
// requests and those a visible change needs (needed.h), per pass and over whole games, their
// ratio, the round trips by name per game, and the ratios by phase.
//
//   x_requests TRACE AUTOPILOT_OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/x_requests/tally.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x_requests TRACE AUTOPILOT_OUTPUT\n");
    return 2;
  }
  std::ifstream trace(argv[1]), pilot(argv[2]);
  if (!trace || !pilot) {
    std::fprintf(stderr, "x_requests: cannot read %s\n", trace ? argv[2] : argv[1]);
    return 2;
  }
  std::string line, runs;
  bool marked = false;
  while (std::getline(pilot, line)) {
    if (line.rfind("pass_phases=", 0) == 0) runs = line.substr(12);
    if (line == "marked=1") marked = true;
  }
  if (!marked) {
    std::fprintf(stderr, "x_requests: the autopilot marked no passes (TARO_MARK_PASSES=1)\n");
    return 1;
  }
  const std::string phases = xreq::ReadPhases(runs);
  xreq::Tally tally;
  while (std::getline(trace, line)) tally.Add(xreq::ParseTraceLine(line));
  // Every pass the autopilot counted must have its marker, or the passes are misaligned.
  if (phases.empty() || tally.Marks() != phases.size()) {
    std::fprintf(stderr, "x_requests: %zu pass markers in the trace, %zu passes logged\n",
                 tally.Marks(), phases.size());
    return 1;
  }
  const std::string report = xreq::Report(tally, phases);
  if (report.empty()) {
    std::fprintf(stderr, "x_requests: no game was started\n");
    return 1;
  }
  std::cout << report;
}
