// Runs the real game on the Qt backend with a tool's hooks installed: the tool sees every
// pump, sleep, clock read and the end, and watches or steers the game from there. The game
// itself is the same code as the program's, on the program's own backend.
#pragma once

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/main_loop.h"
#include "platform/hooks.h"
#include "platform/qt/qt_session.h"

namespace tools {

// Never returns: the game's exit ends the process. `H` (a plat::Hooks) is made from `args`
// once the backend is installed, as the program starts its game.
template <class H, class... Args>
[[noreturn]] void RunGameWith(const char* tool, char* argv0, Args&&... args) {
  plat::qt::QtSession session(tool, argv0);
  H hooks(std::forward<Args>(args)...);
  plat::HookScope scope(hooks);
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
