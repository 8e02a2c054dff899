// The strips a compositor keeps from its windows on each output, as docks: what is left
// of an output outside the usable area it reports for that output's windows.
#pragma once

#include <span>
#include <vector>

#include "platform/backend.h"

namespace plat::qt::wayland {

struct OutputArea {
  Rect output;  // the output on the whole screen
  Rect usable;  // the part its windows are given
};

// A dock for each side of each output where the usable area stops short of the output's
// edge, reserving up to the usable area's edge along that output, as a strut would.
// Usable areas that do not lie inside their output are not believed.
std::vector<Dock> DocksOutside(std::span<const OutputArea> areas, const Rect& root);

}  // namespace plat::qt::wayland
