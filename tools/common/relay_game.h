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
#include "platform/qt/qt_backend.h"
#include "platform/qt/x11.h"

namespace tools {

// Never returns: the game's exit ends the process. `Relay` is made from the Qt backend and
// `args`, after the application, as the program makes its own backend.
template <class Relay, class... Args>
[[noreturn]] void RunGameThrough(const char* tool, char* argv0, Args&&... args) {
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
  std::string why;
  if (plat::qt::x11::XcbPlatformRequested() && !plat::qt::x11::DisplayReachable(why)) {
    std::fprintf(stderr, "%s: no display: %s\n", tool, why.c_str());
    std::exit(1);
  }
  int qtArgc = 1;
  char* qtArgv[] = {argv0, nullptr};
  QApplication app(qtArgc, qtArgv);
  plat::qt::QtBackend backend;
  Relay relay(backend, std::forward<Args>(args)...);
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
