// The explosion: a pool of particle windows thrown out in a ring, pulled down and faded.
#pragma once

#include <array>
#include <cstdint>

#include "platform/window.h"

namespace taro {

class FrmDot : public plat::Window {
 public:
  using plat::Window::Window;
  double StX = 0, StY = 0, X = 0, Y = 0, T = 0, Spd = 0;
  int16_t Flag = 0;  // -1 while flying
  int32_t Angle = 0, Color = 0, ColMSpd = 0;
};

extern std::array<plat::Form<FrmDot>, 20> aDot;

void CreateDots();
void LaunchDot(int32_t i, double x, double y, double angle, double speed);
void StepDots();
void Explode(float x, float y);

}  // namespace taro
