// The game's geometry as the desktop checks press and find it, in one place: the start
// panel, the points a player presses on it and the figure.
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

}  // namespace desktop_checks
