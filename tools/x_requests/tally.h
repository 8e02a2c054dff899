// The game's X requests counted pass by pass: the trace's lines are given in order, and each
// pass marker ends a pass; a pass's requests are those since the marker before. A reply
// makes its request a round trip, counted in the pass that sent the request.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/x_requests/trace_line.h"

namespace xreq {

struct Counts {
  long all = 0, needed = 0, trips = 0;
  std::map<std::string, long> tripsByName, overheadByName;
  void operator+=(const Counts& o);
};

class Tally {
 public:
  void Add(const TraceLine& line);
  // The passes ended by a marker so far; what came after the last marker is in none.
  size_t Marks() const { return marks_; }
  const Counts& Pass(size_t i) const { return passes_[i]; }

 private:
  Counts& Current();

  size_t marks_ = 0;
  std::vector<Counts> passes_;
  struct Sent {
    size_t pass;
    std::string name;
  };
  std::unordered_map<unsigned long, Sent> sent_;  // by connection and sequence number
};

// The phase of each pass, from the autopilot's run-length line ("T25 S69 W68 C130 ...");
// empty when the line does not read.
std::string ReadPhases(const std::string& runs);

// The figures over whole games: from the first pass of the first start sequence to the
// last pass, as key=value lines. `phases` has one letter a marked pass.
std::string Report(const Tally& tally, const std::string& phases);

}  // namespace xreq
