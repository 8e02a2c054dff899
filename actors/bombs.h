// The bombs: a pool of three small grey windows that fly in from the left.
#pragma once

#include <array>
#include <cstdint>

#include "platform/window.h"

namespace taro {

class FrmBomb : public plat::Window {
 public:
  using plat::Window::Window;
  int32_t nSpeed = 0;
};

extern std::array<plat::Form<FrmBomb>, 3> aBomb;

void LaunchBomb(int32_t i);
int16_t AdvanceBomb(int32_t& i);
int16_t BombHitsPlayer(int32_t& i);

}  // namespace taro
