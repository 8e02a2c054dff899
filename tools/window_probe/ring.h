// `ring PID REF MARGIN [OUT]`: the shadow a compositor or a window manager draws around
// the sprites, as pixels darker than in REF (a shot without the game) in a ring MARGIN
// wide around each shown sprite, outside every outline of the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/xcb/tree.h"
#include "tools/window_probe/pictures.h"
#include "tools/window_probe/session.h"

namespace probe {

struct RingCount {
  long darker = 0;  // pixels darker by more than 24, the sum of their channels
  int worst = 0;    // the largest darkening
  size_t sprites = 0;
  std::string Text() const;  // "DARKER WORST SPRITES"
};
// nullopt when no picture could be taken; OUT (may be null) gets the picture now with the
// darker pixels in magenta, and OUT.raw.ppm the picture as it was. The pixels of `leave`
// (a taskbar, whose pager and clock change by themselves) are not counted.
std::optional<RingCount> CountRing(Session& s, uint32_t pid, const Picture& ref, int margin,
                                   const char* outFile, std::optional<xh::Box> leave = {});

}  // namespace probe
