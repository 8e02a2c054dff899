// The goal dot: a small red disc with a highlight, shaped once when it is loaded.
#include "panels/panels.h"
#include "platform/pixel_art.h"
#include "platform/api.h"
#include "shaping/shapes.h"

namespace taro {
namespace {

namespace pixel_art = plat::pixel_art;
using pixel_art::Ink;

constexpr std::array<Ink, 3> kInks{{
    {'t', 0x00808000},  // teal background, outside the outline
    {'R', 0x000000FF},
    {'W', 0x00FFFFFF},
}};

constexpr std::array<std::string_view, 6> kRows{{
    "tttttt",
    "ttRRtt",
    "tRWRRt",
    "tRRRRt",
    "ttRRtt",
    "tttttt",
}};

constexpr auto kPixels = pixel_art::Decode<6, 6>(kRows, kInks);

void PointLoad() {
  SizeAndClip(11, *frmPoint);
}

const plat::WindowDesign kPointDesign{
    .name = "frmPoint",
    .left = 1185,
    .top = 10200,
    .width = 3435,
    .height = 420,
    .picture = &kGoalDotPicture,
    .enabled = false,
    .load = PointLoad,
};

}  // namespace

const plat::Picture kGoalDotPicture{6, 6, kPixels.data()};
plat::Form<> frmPoint(kPointDesign);

}  // namespace taro
