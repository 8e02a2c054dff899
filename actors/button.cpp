// The push-button: a small picture key beside the figure; a press asks for a dodge.
#include "actors/button.h"

#include "actors/hand_cursor.h"
#include "game/main_loop.h"
#include "platform/api.h"
#include "shaping/shapes.h"

namespace taro {
namespace {

constexpr int32_t kButtonShape = 12;

void Form1_Load() {
  SizeAndClip(kButtonShape, *Form1);
}

// Any button, any shift state, anywhere on the key. The loop takes the request at its next
// pass; a dodge that is running is neither restarted nor prolonged. Once a game is over
// ("RESETSCR") the sunk button may still be pressed where no taskbar covers it, until the
// next pass hides it; such a press must not start a dodge without a game.
void Form1_MouseDown(int16_t, int16_t, float, float) {
  if (sScene != kMovie && sScene != kResetScr) sScene = kPush;
}

const plat::WindowDesign kButtonDesign{
    .name = "Form1",
    .left = 330,
    .top = 5655,
    .width = 1575,
    .height = 270,
    .backColor = 0x000000FF,
    .picture = &kButtonFace,
    .cursor = &kHandCursor,
    .load = Form1_Load,
    .mouseDown = Form1_MouseDown,
};

}  // namespace

plat::Form<> Form1(kButtonDesign);

}  // namespace taro
