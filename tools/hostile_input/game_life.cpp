// The samples are taken every couple of seconds by the run; a process's last one is the
// nearest to its end that /proc still showed.
#include "game_life.h"

#include <algorithm>

namespace hostile {

void GameLife::Sample() {
  if (std::optional<ProcessSample> s = SampleProcess(pid)) samples.push_back(*s);
}

// The pointer goes into samples, so a later Sample() may leave it dangling. With a start at 1000,
// the default warm-up, a dialog at 5000 and a game at 40000, the search begins at 40000, not
// 31000.
const ProcessSample* GameLife::Warm(const Flatness& f) const {
  if (!playedMs || !dialogMs) return nullptr;
  const long from = std::max({startMs + f.warmUpMs, playedMs, dialogMs});
  for (const ProcessSample& s : samples)
    if (s.ms >= from) return &s;
  return nullptr;
}

std::pair<long, int> GameLife::Growth(const Flatness& f) const {
  const ProcessSample* w = Warm(f);
  if (!w) return {0, 0};
  // A result from Warm() means samples is not empty, so back() is valid; a process that shrank
  // gives negative numbers.
  return {samples.back().rssKb - w->rssKb, samples.back().fds - w->fds};
}

std::optional<bool> GameLife::Flat(const Flatness& f) const {
  const ProcessSample* w = Warm(f);
  // With the default span, samples at 40000 and 99000 give no verdict, while 40000 and 100000 do.
  if (!w || samples.back().ms - w->ms < f.minSpanMs) return std::nullopt;
  const ProcessSample& last = samples.back();
  // Both limits are inclusive: by default a gain of 1024 kB passes, but one more descriptor does
  // not.
  return last.rssKb - w->rssKb <= f.rssKb && last.fds - w->fds <= f.fds;
}

std::string GameLife::Text(const Flatness& f) const {
  // Without an end time the age runs to the last sample, or is 0 s when there is none.
  std::string t = "pid " + std::to_string(pid) + ", " +
                  std::to_string(((endMs ? endMs : (samples.empty() ? startMs : samples.back().ms)) - startMs) / 1000) + " s";
  const ProcessSample* w = Warm(f);
  if (!w) return t + (playedMs && dialogMs ? ", ended before its warm-up" : ", showed " +
                     std::string(playedMs ? "no dialog" : dialogMs ? "no game" : "neither a game nor the dialog"));
  const ProcessSample& last = samples.back();
  return t + ", RSS " + std::to_string(w->rssKb) + " -> " + std::to_string(last.rssKb) +
         " kB, fds " + std::to_string(w->fds) + " -> " + std::to_string(last.fds) + " over " +
         std::to_string((last.ms - w->ms) / 1000) + " s";
}

}  // namespace hostile
