// One process of the game from its start to its end: the samples of its memory and
// descriptors, how it ended, and whether it stayed flat after its warm-up.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "process_sample.h"

namespace hostile {

// How much a process may grow between the first sample after its warm-up and its last.
// The toolkit grows in steps of 3-5 MB the first time it draws a game and the version
// dialog (their glyphs, pixmaps, the dialog's fonts), so the warm-up lasts until both have
// been on the screen; after them the runs measured grew by 72 kB at most, and a leak of a
// few hundred bytes a press passes 1 MB over the thousands of presses of a run.
struct Flatness {
  long warmUpMs = 30000;     // from the start, at least
  long minSpanMs = 60000;    // from the warm-up's sample to the last, for a verdict
  long rssKb = 1024;
  int fds = 0;
};

struct GameLife {
  pid_t pid = 0;
  long startMs = 0, endMs = 0;
  int status = -2;  // the exit status once it has ended; -1 for a signal
  std::string endedBy;  // the last close request sent before the end, if any
  long playedMs = 0, dialogMs = 0;  // when a game's figure and the version dialog first showed
  std::vector<ProcessSample> samples;

  void Sample();
  // nullopt when it did not live long enough for a verdict.
  std::optional<bool> Flat(const Flatness& f) const;
  std::string Text(const Flatness& f) const;
  // RSS (kB) and fds gained from the warm-up to the last sample; zero without a warm-up.
  std::pair<long, int> Growth(const Flatness& f) const;  // "pid N, T s, RSS a -> b kB, fds c -> d"

 private:
  const ProcessSample* Warm(const Flatness& f) const;
};

}  // namespace hostile
