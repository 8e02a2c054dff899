// Placeholder until the panels are built.
#include "panels/panels.h"

namespace taro {
namespace {
const plat::WindowDesign kStartDesign{.name = "frmStart", .left = 6225, .top = 13935,
                                      .width = 7050, .height = 750};
const plat::WindowDesign kMenuDesign{.name = "frmMenu", .kind = plat::WindowKind::kHidden,
                                     .left = 5490, .top = 9570, .width = 1620, .height = 75};
const plat::WindowDesign kVersionDesign{.name = "frm_Version", .kind = plat::WindowKind::kDialog,
                                        .width = 3945, .height = 1125, .centered = true};
// WalkPhase takes the goal as the left edge plus half the width in whole twips, here 3435 / 2 =
// 1717, so this width helps decide where the walk ends.
const plat::WindowDesign kPointDesign{.name = "frmPoint", .left = 1185, .top = 10200,
                                      .width = 3435, .height = 420, .enabled = false};
}  // namespace
// The forms come after their designs because namespace-scope objects in one file are initialised
// in written order.
plat::Form<> frmStart(kStartDesign), frmMenu(kMenuDesign), frm_Version(kVersionDesign),
    frmPoint(kPointDesign);
const plat::Menu mpop{"mpop", {}};
// With both sizes zero, a loop over the pixels never reaches the null pointer.
const plat::Picture kStartPicture{0, 0, nullptr};
const plat::Picture kGoalDotPicture{0, 0, nullptr};
const plat::Picture kProgramIcon{0, 0, nullptr};
}  // namespace taro
