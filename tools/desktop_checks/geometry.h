// The game's geometry as the desktop checks press and find it, in one place: the start
// panel, the points a player presses on it, the figure and the other sprites
// a game shows.
#pragma once

namespace desktop_checks {

struct Size {
  int w, h;
};
struct Offset {
  int dx, dy;
};

inline constexpr Size kPanel{80, 39};
// Inside the start panel's left zone: a left press starts a game, a right press the menu.
inline constexpr Offset kStartZone{9, 28};
inline constexpr Offset kExitTile{67, 28};
inline constexpr Size kFigure{32, 32};
// The push-button beside the figure, a bomb, a particle of a burst.
inline constexpr Size kButton{18, 18}, kBomb{4, 4}, kParticle{3, 3};

}  // namespace desktop_checks
