// The figure as a collision target, and the dodge: 27 figure shapes, one every second
// "MOVIE" pass, each re-clipping the figure and replacing its hit-test region.
#include "actors/player.h"

#include "game/main_loop.h"
#include "platform/api.h"
#include "platform/fault.h"
#include "shaping/shapes.h"

namespace taro {
namespace {

// The figure shows nothing but its background inside its outline: black while it plays.
const plat::WindowDesign kPlayerDesign{
    .name = "frmPlayer", .left = 1365, .top = 1770, .width = 2085, .height = 840,
    .backColor = 0x00000000};

}  // namespace

plat::Form<> frmPlayer(kPlayerDesign);
plat::RegionHandle hPlayerRgn = nullptr;
std::array<int16_t, 27> aDodgeSeq{};
int32_t nDodgeStep = 0;
int32_t nDodgeWait = 0;

void BuildDodgeSeq() {
  // Bend back from standing down to the low poses...
  aDodgeSeq[0] = 0;
  aDodgeSeq[1] = 1;
  aDodgeSeq[2] = 2;
  aDodgeSeq[3] = 3;
  aDodgeSeq[4] = 4;
  aDodgeSeq[5] = 5;
  aDodgeSeq[6] = 6;
  aDodgeSeq[7] = 7;
  aDodgeSeq[8] = 8;
  aDodgeSeq[9] = 9;
  aDodgeSeq[10] = 10;
  // ...rock through them twice more...
  aDodgeSeq[11] = 6;
  aDodgeSeq[12] = 7;
  aDodgeSeq[13] = 8;
  aDodgeSeq[14] = 9;
  aDodgeSeq[15] = 10;
  aDodgeSeq[16] = 6;
  aDodgeSeq[17] = 7;
  aDodgeSeq[18] = 8;
  aDodgeSeq[19] = 9;
  aDodgeSeq[20] = 10;
  // ...and straighten up again.
  aDodgeSeq[21] = 5;
  aDodgeSeq[22] = 4;
  aDodgeSeq[23] = 3;
  aDodgeSeq[24] = 2;
  aDodgeSeq[25] = 1;
  aDodgeSeq[26] = 0;
}

void DodgeStep() {
  nDodgeWait = nDodgeWait + 1;
  if (nDodgeWait <= 1) return;  // an entry every second pass only
  if (nDodgeStep < 0 || nDodgeStep >= int32_t(aDodgeSeq.size())) {
    plat::ProgrammingError("dodge step outside the sequence");
  }
  ReplacePlayerRgn(ShapeWindow(aDodgeSeq[size_t(nDodgeStep)], *frmPlayer));
  nDodgeStep = nDodgeStep + 1;
  if (nDodgeStep > 26) sScene = kWait;
  nDodgeWait = 0;
}

void ReplacePlayerRgn(plat::RegionHandle region) {
  const plat::RegionHandle old = hPlayerRgn;
  hPlayerRgn = region;
  if (old) plat::DeleteObject(old);
}

}  // namespace taro
