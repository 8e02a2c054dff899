// Placeholder until the shaping lands; removed then.
#include "balloon/balloon.h"
#include "shaping/shapes.h"

namespace taro {
std::array<SpriteSlot, 14> aShapeData{};
std::array<CapSlot, 5> aCapData{};
void BuildShapeTable() {}
void BuildCapTable() {}
void SizeForShape(int32_t, plat::Window&) {}
plat::RegionHandle ShapeWindow(int32_t, plat::Window&) { return nullptr; }
void ShapeCap(int32_t, plat::Window&) {}
}  // namespace taro
