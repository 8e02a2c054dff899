// One process of the game from its start to its end: the samples of its memory and
// descriptors, how it ended, and whether it stayed flat after its warm-up.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "process_sample.h"

namespace hostile {

// How much a process may grow between the first sample after its warm-up and its last:
// glibc's arenas and the toolkit's caches (glyphs, pixmaps of each outline) settle in
// steps, a leak of a few hundred bytes a press grows without bound over thousands.
struct Flatness {
  long warmUpMs = 30000;     // from the start
  long minSpanMs = 60000;    // from the warm-up's sample to the last, for a verdict
  long rssKb = 3072;
  int fds = 0;
};

struct GameLife {
  pid_t pid = 0;
  long startMs = 0, endMs = 0;
  int status = -2;  // the exit status once it has ended; -1 for a signal
  std::string endedBy;  // the last close request sent before the end, if any
  std::vector<ProcessSample> samples;

  void Sample();
  // nullopt when it did not live long enough for a verdict.
  std::optional<bool> Flat(const Flatness& f) const;
  std::string Text(const Flatness& f) const;  // "pid N, T s, RSS a -> b kB, fds c -> d"

 private:
  const ProcessSample* Warm(const Flatness& f) const;
};

}  // namespace hostile
