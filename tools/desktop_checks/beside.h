// A probe's look that runs beside the game for a while (the task list followed to the
// game's end, the strip under the panel watched through a game): a thread of its own on
// displays of its own, its result taken once it ends.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "tools/window_probe/session.h"
#include "until.h"

namespace desktop_checks {

// Set by the look's thread: the library says "watching" through a plain function.
inline thread_local std::atomic<bool>* t_watching = nullptr;
inline void SayWatching() {
  if (t_watching) *t_watching = true;
}

template <class Result>
class Beside {
 public:
  using Look = std::function<Result(probe::Session&, void (*watching)())>;

  // Returns once the look watches, or after 5 s.
  Beside(const char* output, Look look)
      : thread_([this, output, look] {
          t_watching = &watching_;
          probe::Session s(output);
          if (s.Error().empty()) result_ = look(s, SayWatching);
          done_ = true;
        }) {
    Until(5, [&] { return watching_ || done_; });
  }
  ~Beside() {
    if (thread_.joinable()) thread_.join();
  }
  bool done() const { return done_; }
  // Waits for the look's end.
  const Result& Take() {
    if (thread_.joinable()) thread_.join();
    return result_;
  }

 private:
  std::atomic<bool> watching_{false}, done_{false};
  Result result_{};
  std::thread thread_;  // last: it starts once the rest is in place
};

}  // namespace desktop_checks
