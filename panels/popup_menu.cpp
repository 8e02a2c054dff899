// The pop-up menu of the start panel and its owner, a window never shown.
#include "panels/panels.h"

#include "balloon/balloon.h"
#include "game/main_loop.h"

namespace taro {
namespace {

void MverClick() { frm_Version->ShowModal(); }

void MendClick() {
  // Unloading a window that is not loaded leaves it alone.
  frmL.Unload();
  frmC.Unload();
  frmR.Unload();
  sScene = kEnd;
}

const plat::MenuItem kPopItems[] = {
    {"バージョン情報", MverClick},  // mver
    {"-", nullptr},                 // sep001
    {"終了", MendClick},            // mend
};

const plat::WindowDesign kMenuDesign{
    .name = "frmMenu",
    .kind = plat::WindowKind::kHidden,
    .left = 5490,
    .top = 9570,
    .width = 1620,
    .height = 75,
};

}  // namespace

plat::Form<> frmMenu(kMenuDesign);
const plat::Menu mpop{"mpop", kPopItems};

}  // namespace taro
