// Runs the real game on the Qt backend with a tool's hooks installed: the tool sees every
// pump, sleep, clock read and the end, and watches or steers the game from there. The game
// itself is the same code as the program's, on the program's own backend.
#pragma once

#include <QApplication>
#include <string>
#include <utility>

#include "game/main_loop.h"
#include "platform/hooks.h"
#include "platform/qt/qt_session.h"
#include "tools/common/number_arg.h"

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

}  // namespace tools
