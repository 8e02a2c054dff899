// A fixture for tests of the game on the headless backend: the window layer's fixture,
// with every global of the game as at program start, before and after each test.
#pragma once

#include <string_view>

#include "game/main_loop.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/reset.h"

class GameTest : public HeadlessTest {
 protected:
  explicit GameTest(plat::headless::ScreenConfig screen = {}) : HeadlessTest(screen) {
    taro::ResetGameState();
  }
  // Before the backend goes: putting the game back unloads its windows.
  ~GameTest() override { taro::ResetGameState(); }

  // One pass of the main loop; true once the loop has taken "END".
  bool Pass() { return taro::RunPass(quit); }
  // Passes until the scene is `scene` (or `limit` passes have run); true if reached.
  bool PassUntil(std::string_view scene, int limit = 10000) {
    for (int i = 0; i < limit && taro::sScene != scene; ++i) Pass();
    return taro::sScene == scene;
  }

  bool quit = false;
};
