// The one wait of the desktop checks: polls a condition on the live desktop until it holds
// or the time is up. Fixed pauses for a window manager's animations go through Pause.
#pragma once

#include <chrono>
#include <thread>

namespace desktop_checks {

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

template <class Condition>
bool Until(double seconds, Condition holds) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pause(20);
  }
  return true;
}

inline long NowMs() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

}  // namespace desktop_checks
