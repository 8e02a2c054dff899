// A fixture for tests of the game on the headless backend: a fresh virtual desktop and
// every global of the game as at program start, before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "game/main_loop.h"
#include "platform/headless/headless.h"
#include "tests/support/reset.h"

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(plat::headless::ScreenConfig screen = {}) : hb(screen) {
    plat::InstallBackend(&hb);
    taro::ResetGameState();
  }
  ~GameTest() override {
    taro::ResetGameState();
    plat::InstallBackend(nullptr);
  }

  // One pass of the main loop; true once the loop has taken "END".
  bool Pass() { return taro::RunPass(quit); }
  // Passes until the scene is `scene` (or `limit` passes have run); true if reached.
  bool PassUntil(std::string_view scene, int limit = 10000) {
    for (int i = 0; i < limit && taro::sScene != scene; ++i) Pass();
    return taro::sScene == scene;
  }

  plat::headless::HeadlessBackend hb;
  bool quit = false;
};
