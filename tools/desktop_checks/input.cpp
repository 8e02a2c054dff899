// Fake input through XTest. Presses and releases are 12 ms apart, as a hand's (and as
// xdotool's, which the matrix used before) are.
#include "input.h"

#include <xcb/xtest.h>

#include "tools/common/xcb/reply.h"
#include "until.h"

namespace desktop_checks {

void Input::Fake(uint8_t type, uint8_t detail, int x, int y) {
  xcb_test_fake_input(x_.Get(), type, detail, XCB_CURRENT_TIME, x_.Root(), int16_t(x),
                      int16_t(y), 0);
  x_.Sync();  // the server has the event before the caller looks at what it did
}

void Input::MoveTo(int x, int y) { Fake(XCB_MOTION_NOTIFY, 0, x, y); }

void Input::Click(int x, int y, int button) {
  MoveTo(x, y);
  Fake(XCB_BUTTON_PRESS, uint8_t(button));
  Pause(12);
  Fake(XCB_BUTTON_RELEASE, uint8_t(button));
}

xcb_keycode_t Input::CodeOf(unsigned keysym) {
  xcb_connection_t* c = x_.Get();
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int first = setup->min_keycode, count = setup->max_keycode - first + 1;
  auto map = xh::Own(xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr));
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int per = map->keysyms_per_keycode;
  for (int i = 0; i < count * per; ++i)
    if (syms[i] == keysym) return xcb_keycode_t(first + i / per);
  return 0;
}

void Input::KeyDown(unsigned keysym) {
  if (const xcb_keycode_t code = CodeOf(keysym)) Fake(XCB_KEY_PRESS, code);
}

void Input::KeyUp(unsigned keysym) {
  if (const xcb_keycode_t code = CodeOf(keysym)) Fake(XCB_KEY_RELEASE, code);
}

void Input::Key(unsigned keysym) {
  KeyDown(keysym);
  Pause(12);
  KeyUp(keysym);
  Pause(12);
}

}  // namespace desktop_checks
