// The push-button and its face.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

namespace taro {

extern plat::Form<> Form1;
extern const plat::Picture kButtonFace;  // 18 x 18

}  // namespace taro
