// Placeholder until the push-button is built.
#include "actors/button.h"

namespace taro {
namespace {
const plat::WindowDesign kButtonDesign{
    .name = "Form1", .left = 330, .top = 5655, .width = 1575, .height = 270,
    .backColor = 0x000000FF};
}
plat::Form<> Form1(kButtonDesign);
const plat::Picture kButtonFace{0, 0, nullptr};
const plat::Cursor kHandCursor{0, 0, nullptr, nullptr, 12, 1};
}  // namespace taro
