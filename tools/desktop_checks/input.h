// The player's pointer and keys through XTest, on the display that shows the desktop: a
// nested compositor's output display (WINDOW_PROBE_OUTPUT), else $DISPLAY.
#pragma once

#include <xcb/xcb.h>

#include "tools/common/xcb/connection.h"

namespace desktop_checks {

class Input {
 public:
  explicit Input(xh::Connection& out) : x_(out) {}

  void MoveTo(int x, int y);
  void Click(int x, int y, int button);  // moved there first
  void Key(unsigned keysym);             // pressed and released
  // Each half on its own, for chords, drags and held modifiers.
  void Press(int button) { Fake(XCB_BUTTON_PRESS, uint8_t(button)); }
  void Release(int button) { Fake(XCB_BUTTON_RELEASE, uint8_t(button)); }
  void KeyDown(unsigned keysym);
  void KeyUp(unsigned keysym);

 private:
  void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);
  xcb_keycode_t CodeOf(unsigned keysym);
  xh::Connection& x_;
};

// The keys the checks press.
inline constexpr unsigned kKeyReturn = 0xff0d, kKeyEscape = 0xff1b, kKeyDown = 0xff54,
                          kKeyAlt = 0xffe9, kKeyF4 = 0xffc1;

}  // namespace desktop_checks
