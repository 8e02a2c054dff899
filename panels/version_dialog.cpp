// The version dialog: made afresh each time it opens, gone when it closes.
#include "panels/panels.h"
#include "taro/version.h"

namespace taro {
namespace {

void Close() { frm_Version.Unload(); }

const plat::Font kDialogFont{"ＭＳ Ｐゴシック", 9, false, 128};
const plat::Font kTitleFont{"ＭＳ Ｐ明朝", 11.25f, true, 128};
const plat::Font kVersionFont{"Times New Roman", 9.75f, true, 0};

const plat::ImageDesign kImages[] = {
    {180, 210, 480, 480, &kProgramIcon},  // Image1
};

const plat::LabelDesign kLabels[] = {
    {.left = 675, .top = 180, .width = 2295, .height = 285, .text = "よけよけタロウ",
     .font = &kTitleFont},  // Label3
    {.left = 1515, .top = 525, .width = 1515, .height = 285, .text = "Version " TARO_VERSION,
     .font = &kVersionFont},  // Label2(1)
    {.left = 780, .top = 930, .width = 2775, .height = 225,
     .text = "ボタンを押して爆弾をよけよう！"},  // Label1
};

// An etched rule: white over a two-pixel line in the window-text colour, running past
// both edges.
const plat::LineDesign kLines[] = {
    {-135, 870, 10330, 870, 0x00FFFFFF, 1},       // Line1(2)
    {-45, 885, 10330, 885, 0x00000000, 2, true},  // Line1(3)
    {-60, 870, 10330, 870, 0x00FFFFFF, 1},        // Line1(4)
};

// The default button, so Enter presses it; no cancel button, so Escape does nothing.
const plat::ButtonDesign kButtons[] = {
    {3075, 120, 795, 345, "OK", true, Close},  // Command1
};

const plat::WindowDesign kVersionDesign{
    .name = "frm_Version",
    .kind = plat::WindowKind::kDialog,
    .width = 3945,
    .height = 1125,
    .centered = true,
    .font = &kDialogFont,
    .caption = "バージョン情報",
    .icon = &kProgramIcon,
    .closeBox = Close,
    .labels = kLabels,
    .images = kImages,
    .buttons = kButtons,
    .lines = kLines,
};

}  // namespace

plat::Form<> frm_Version(kVersionDesign);

}  // namespace taro
