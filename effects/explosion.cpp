// Placeholder until the explosion is built.
#include "effects/explosion.h"

namespace taro {
namespace {
const plat::WindowDesign kDotDesign{.name = "frmDot", .width = 90, .height = 90, .enabled = false};
template <size_t... I>
std::array<plat::Form<FrmDot>, sizeof...(I)> MakePool(std::index_sequence<I...>) {
  return {((void)I, plat::Form<FrmDot>(kDotDesign))...};
}
}  // namespace
std::array<plat::Form<FrmDot>, 20> aDot = MakePool(std::make_index_sequence<20>());
void CreateDots() {}
void LaunchDot(int32_t, double, double, double, double) {}
void StepDots() {}
void Explode(float, float) {}
}  // namespace taro
