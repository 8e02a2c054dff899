// The start panel between games: a press on the figure and the letter tiles starts a game
// (the right button opens the menu instead), a click on the exit tile ends the program.
// The handlers only ask; the main loop acts at its next pass.
#include "actors/hand_cursor.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "shaping/shapes.h"

namespace taro {
namespace {

void StartLoad() {
  SizeAndClip(13, *frmStart);
}

void Label1MouseDown(int16_t button, int16_t /*shift*/, float /*x*/, float /*y*/) {
  if (button == plat::kRightButton) {
    frmMenu.Get();  // the menu's owner
    frmStart->PopupMenu(mpop);
  } else {
    sScene = kInit;  // on the press, not the release
  }
}

void Label2Click() { sScene = kEnd; }

// Both zones reach below the window; its outline cuts them.
const plat::LabelDesign kZones[] = {
    {.left = 0, .top = 0, .width = 765, .height = 705, .cursor = &kHandCursor,
     .mouseDown = Label1MouseDown},
    {.left = 795, .top = 0, .width = 765, .height = 705, .cursor = &kHandCursor,
     .click = Label2Click},
};

const plat::WindowDesign kStartDesign{
    .name = "frmStart",
    .left = 6225,
    .top = 13935,
    .width = 7050,
    .height = 750,
    .picture = &kStartPicture,
    .load = StartLoad,
    .labels = kZones,
};

}  // namespace

plat::Form<> frmStart(kStartDesign);

}  // namespace taro
