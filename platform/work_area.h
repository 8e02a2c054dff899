// The game's screen and work area, made of the desktop's facts: the primary monitor less
// the taskbars that lie on it, and the clip that keeps what a sprite shows inside it.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/types.h"

namespace plat {

struct GameArea {
  Rect monitor{};  // the primary monitor on the whole screen; places count from its corner
  Rect work{};     // relative to the monitor's corner; its bottom edge is the floor line
  // What a sprite may show, relative to the monitor's corner: the work area, unbounded on
  // each side where it meets the whole screen's edge, since nothing shows beyond that
  // edge and a window crossing it then needs no clip.
  Rect clip{};
  // The window system draws a new outline late (DesktopFacts::outlineLate): a sprite is
  // kept inside the clip by its size where it can be, and hidden when nothing is inside.
  bool sizeToClip = false;
  friend bool operator==(const GameArea&, const GameArea&) = default;
};

// The primary monitor (the game's screen), less the strips the docks reserve on it; the
// published work area where it cuts deeper and no dock on another monitor accounts for
// it; the whole monitor where neither leaves anything.
GameArea GameAreaOf(const DesktopFacts& facts);

// The installed backend's game area, made again whenever its facts change.
const GameArea& CurrentGameArea();
// Counts those changes: what was worked out from an older area may be stale.
uint64_t GameAreaRevision();

// `a` and `b` in common, or an empty rectangle at a's corner when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);
inline bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace plat
