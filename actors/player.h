// The figure as a collision target, and the dodge animation.
#pragma once

#include <array>
#include <cstdint>

#include "platform/window.h"

namespace taro {

extern plat::Form<> frmPlayer;
extern plat::RegionHandle hPlayerRgn;
extern std::array<int16_t, 27> aDodgeSeq;
extern int32_t nDodgeStep;
extern int32_t nDodgeWait;

void BuildDodgeSeq();
void DodgeStep();
// Stores a new hit-test region, deleting the one it replaces.
void ReplacePlayerRgn(plat::RegionHandle region);

}  // namespace taro
