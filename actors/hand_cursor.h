// The pointing hand, shared by the push-button and the start panel's zones.
#pragma once

#include "platform/types.h"

namespace taro {

extern const plat::Cursor kHandCursor;  // 32 x 32, hot spot (12, 1)

}  // namespace taro
