// Whether the desktop's pointer is free: once every button is up and any menu is closed,
// another client can grab it, and a motion through XTest is seen where it was sent.
#pragma once

#include <string>

#include "tools/desktop_checks/input.h"
#include "tools/window_probe/session.h"

namespace hostile {

struct PointerState {
  bool free = false;
  std::string text;  // what was found: the grab's answer, where the pointer went
};

// Only whether an XTest motion is seen where it was sent: a frozen device's are held back.
// Cheap enough for after every move; `text` says where the pointer stayed.
bool MotionSeen(probe::Session& s, desktop_checks::Input& input, std::string* text);

// Lets go of every button the server holds down, presses Escape for the menus open, then
// tries for up to `seconds`.
PointerState CheckPointer(probe::Session& s, desktop_checks::Input& input, double seconds);

}  // namespace hostile
