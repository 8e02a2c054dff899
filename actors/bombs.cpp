// Placeholder until the bombs are built.
#include "actors/bombs.h"

namespace taro {
namespace {
const plat::WindowDesign kBombDesign{
    .name = "frmBomb", .left = 2835, .top = 1575, .width = 1575, .height = 180,
    .backColor = 0x00E0E0E0, .enabled = false};
}
std::array<plat::Form<FrmBomb>, 3> aBomb{plat::Form<FrmBomb>(kBombDesign),
                                         plat::Form<FrmBomb>(kBombDesign),
                                         plat::Form<FrmBomb>(kBombDesign)};
void LaunchBomb(int32_t) {}
int16_t AdvanceBomb(int32_t&) { return 0; }
int16_t BombHitsPlayer(int32_t&) { return 0; }
}  // namespace taro
