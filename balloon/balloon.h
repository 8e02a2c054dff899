// The three-window speech balloon and its cap records.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/window.h"
#include "shaping/shapes.h"

namespace taro {

extern plat::Form<> frmL, frmC, frmR;
extern bool bCapsReady;
extern std::array<CapSlot, 5> aCapData;
extern const std::array<plat::Picture, 4> Picture1;  // the four end pictures

void BuildCapTable();
void ShapeCap(int32_t cap, plat::Window& window);
void ShowBalloon(std::string_view text, double x, double y, int16_t kind);

}  // namespace taro
