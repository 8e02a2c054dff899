// The invariants the soak holds the game to, checked after every pass and at every pump,
// and at the end of every run. Each throws a Violation naming what broke.
#pragma once

#include <string_view>

#include "platform/headless/headless.h"

namespace soak::check {

using Backend = plat::headless::HeadlessBackend;

// At any time: the scene is one of the eight names; at most one caller-owned region is
// alive, and it is the figure's hit-test region; no more windows than the game's fixed set
// has; no message box.
void Always(const Backend& hb);

// After a pass: every live window is a loaded window of the fixed set and every loaded one
// has its own native window; no balloon window, no version dialog; between games only the
// start panel shows, standing on the floor line in the middle; during a game the figure,
// the button and the goal dot show, and the figure's outline is its hit-test region.
void AfterPass(const Backend& hb, std::string_view sceneBefore);

// After the shutdown: only the goal dot and, if the menu was ever opened, its owner.
void AfterShutdown(const Backend& hb, bool menuOwnerMade);

// After the reset: nothing at all.
void AfterReset(const Backend& hb);

}  // namespace soak::check
