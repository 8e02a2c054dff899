// Runs the real game on the Qt backend with a tool's relay between the two: the game calls
// the relay, the relay hands every call on, and the tool watches or steers from there.
// The game itself is the same code as the program's; only the backend it is given differs.
#pragma once

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/main_loop.h"
#include "platform/backend.h"
#include "platform/qt/qt_session.h"

namespace tools {

// Never returns: the game's exit ends the process. `Relay` is made from the Qt backend and
// `args`, after the application, as the program makes its own backend.
template <class Relay, class... Args>
[[noreturn]] void RunGameThrough(const char* tool, char* argv0, Args&&... args) {
  plat::qt::QtSession session(tool, argv0);
  Relay relay(session.Backend(), std::forward<Args>(args)...);
  plat::InstallBackend(&relay);
  taro::Main();
}

// A whole number from the command line, or `fallback` when it is absent; exits on junk.
inline long NumberArg(const char* tool, const char* text, long fallback, long min, long max) {
  if (text == nullptr) return fallback;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < min || v > max) {
    std::fprintf(stderr, "%s: expected a whole number from %ld to %ld, got \"%s\"\n", tool, min,
                 max, text);
    std::exit(2);
  }
  return v;
}

}  // namespace tools
