// A game's sprites against the taskbar's strip and the primary monitor, looked at as often
// as can be from the title until the start panel is back: at each look every shown
// window's bounding shape, placed on the root, and the screen's pixels under the sprites
// against the picture taken at the first look. Each look is put to the moments it shows:
// the rise, a bomb's flight, a burst, the sink.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "geometry.h"
#include "tools/common/xcb/tree.h"
#include "tools/window_probe/session.h"

namespace desktop_checks {

enum Moment { kRising, kFlight, kBurst, kSinking, kMoments };
inline constexpr const char* kMomentNames[kMoments] = {"rise", "bomb", "burst", "sink"};

// The worst of many looks, and how many there were.
struct CoverTally {
  long looks = 0;
  long stripShape = 0, offShape = 0;  // shape pixels in the strip, off the primary
  long stripShot = 0, offShot = 0;    // changed screen pixels under the sprites there
  long worstMs = -1;                  // the first look with the most of them
  std::string worstWhat;              // its sprites that showed there: "WxH+X+Y:PX ..."
  bool Clean() const { return stripShape + offShape + stripShot + offShot == 0; }
  void Add(const CoverTally& look, long ms);
  void Merge(const CoverTally& other);
  std::string Text(bool pictures) const;
};

struct CoverWatch {
  std::array<CoverTally, kMoments> moments;
  CoverTally all;
  long figureSinks = 0;  // looks at the figure itself going down across the floor
  long floorBursts = 0;  // looks at a particle across or below the floor
  bool hidden = false, back = false;  // the panel hid; it showed again
  bool managed = false;  // a sprite was a window manager's client, which it keeps on the work area
  void Merge(const CoverWatch& other);
};

struct CoverPlace {
  xh::Box strip;  // empty: no taskbar to look at
  xh::Box primary, screen;
  int floor = 0;
  bool pictures = false;
};

// Until the panel (kPanel's size) hid and shows again, the process is gone or TIMEOUT_MS;
// a look first waits for the process's windows. OUT_PPM (may be empty) gets the worst
// look's picture of the strip.
std::optional<CoverWatch> WatchCover(probe::Session& s, uint32_t pid, const CoverPlace& at,
                                     int timeoutMs, const std::string& outPpm,
                                     void (*watching)());

}  // namespace desktop_checks
