// How a colour becomes a pixel: the channels of the root's true-colour visual, and the
// alpha bits of the screen's 32-bit visual, where it has one.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>

namespace plat::qt::x11 {

// bits 0: not a true-colour visual.
struct Channel {
  int shift = 0, bits = 0;
  uint32_t Of(uint8_t v) const { return bits ? (uint32_t(v) >> (8 - bits)) << shift : 0; }
};

struct RootVisual {
  Channel red, green, blue;
  uint32_t alphaBits = 0;  // of the 32-bit visual: the bits that hold no colour
  bool hasArgb = false;

  static RootVisual Of(const xcb_screen_t& screen);
  bool TrueColour() const { return red.bits && green.bits && blue.bits; }
  // A colour 0x00BBGGRR; `translucent`: for a window of the 32-bit visual, opaque only
  // where its alpha bits are set.
  uint32_t Pixel(uint32_t color, bool translucent) const {
    return (translucent ? alphaBits : 0) | red.Of(uint8_t(color)) | green.Of(uint8_t(color >> 8)) |
           blue.Of(uint8_t(color >> 16));
  }
};

}  // namespace plat::qt::x11
