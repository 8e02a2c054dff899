// Placeholder until the balloon is built.
#include "balloon/balloon.h"

namespace taro {
namespace {
const plat::WindowDesign kLDesign{.name = "frmL", .left = 15, .top = 9180, .width = 1575, .height = 375};
const plat::WindowDesign kCDesign{.name = "frmC", .left = 1440, .top = 12735, .width = 5640,
                                  .height = 600, .backColor = 0x00000000};
const plat::WindowDesign kRDesign{.name = "frmR", .left = 135, .top = 10680, .width = 1575, .height = 390};
}
plat::Form<> frmL(kLDesign), frmC(kCDesign), frmR(kRDesign);
bool bCapsReady = false;
const std::array<plat::Picture, 4> Picture1{};
void ShowBalloon(std::string_view, double, double, int16_t) {}
}  // namespace taro
