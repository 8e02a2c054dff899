// Placeholder until the figure and the dodge are built: enough for the loop to run.
#include "actors/player.h"

#include "platform/api.h"

namespace taro {
namespace {
const plat::WindowDesign kPlayerDesign{
    .name = "frmPlayer", .left = 1365, .top = 1770, .width = 2085, .height = 840,
    .backColor = 0x00000000};
}

plat::Form<> frmPlayer(kPlayerDesign);
plat::RegionHandle hPlayerRgn = nullptr;
std::array<int16_t, 27> aDodgeSeq{};
int32_t nDodgeStep = 0;
int32_t nDodgeWait = 0;

void BuildDodgeSeq() {}
void DodgeStep() {}
void ReplacePlayerRgn(plat::RegionHandle region) {
  if (hPlayerRgn) plat::DeleteObject(hPlayerRgn);
  hPlayerRgn = region;
}

}  // namespace taro
