// The player's pointer and keys through XTest, on the display that shows the desktop: a
// nested compositor's output display (WINDOW_PROBE_OUTPUT), else $DISPLAY.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

#include "tools/common/xcb/connection.h"

namespace desktop_checks {

class Input {
 public:
  Input();

  bool ok() const { return x_->Ok(); }
  // The display name the pointer and pictures go through, for programs started for them.
  const std::string& display() const { return display_; }
  // Whether that is a nested compositor's output display, apart from the game's.
  bool nested() const { return nested_; }
  void MoveTo(int x, int y);
  void Click(int x, int y, int button);  // moved there first
  void Key(unsigned keysym);             // pressed and released

 private:
  void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0);
  xcb_keycode_t CodeOf(unsigned keysym);
  std::string display_;
  std::unique_ptr<xh::Connection> x_;
  bool nested_ = false;
};

// The keys the checks press.
inline constexpr unsigned kKeyReturn = 0xff0d, kKeyEscape = 0xff1b, kKeyDown = 0xff54;

}  // namespace desktop_checks
