// The push-button, its face and the hand cursor.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

namespace taro {

extern plat::Form<> Form1;
extern const plat::Picture kButtonFace;  // 18 x 18
extern const plat::Cursor kHandCursor;   // 32 x 32, hot spot (12, 1)

}  // namespace taro
