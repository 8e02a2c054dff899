// The start panel, the menu owner, the version dialog and the goal dot.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

namespace taro {

extern plat::Form<> frmStart, frmMenu, frm_Version, frmPoint;
extern const plat::Menu mpop;
extern const plat::Picture kStartPicture;  // 80 x 39
extern const plat::Picture kGoalDotPicture;  // 6 x 6
extern const plat::Picture kProgramIcon;   // 32 x 32, 16 colours
extern const plat::Color kProgramIconBackground;  // transparent in icon files

}  // namespace taro
