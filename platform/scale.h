// Twips to device pixels, the one rule for every backend: each place or size in twips goes
// to the nearest logical pixel on its own (halves to even), and each logical pixel is
// `k` device pixels across and down.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/backend.h"
#include "platform/types.h"

namespace plat {

struct Scale {
  double tppX, tppY;
  int32_t k;

  static Scale Of(const ScreenInfo& s) { return {s.tppX, s.tppY, s.k()}; }
  static Scale Now() { return Of(backend().Screen()); }
  // A window of this kind: a dialog at the desktop's UI scale, one device pixel a unit
  // (its twips go straight to device pixels at that scale, unrounded to logical ones).
  static Scale For(WindowKind kind) {
    const ScreenInfo s = backend().Screen();
    if (kind == WindowKind::kDialog && s.uiScale > 0 && s.uiScale != s.k())
      return {s.tppX / s.uiScale, s.tppY / s.uiScale, 1};
    return Of(s);
  }

  int32_t LogicalX(double twips) const { return int32_t(std::lrint(twips / tppX)); }
  int32_t LogicalY(double twips) const { return int32_t(std::lrint(twips / tppY)); }
  int32_t X(double twips) const { return LogicalX(twips) * k; }
  int32_t Y(double twips) const { return LogicalY(twips) * k; }
  PixelGeometry Box(Twips left, Twips top, Twips width, Twips height) const {
    return {X(left), Y(top), X(width), Y(height)};
  }
  // An element of a window: its right and bottom edges are its place plus its size, each
  // rounded on its own, as for a window.
  Rect Element(Twips left, Twips top, Twips width, Twips height) const {
    const PixelGeometry b = Box(left, top, width, height);
    return {b.x, b.y, b.x + b.width, b.y + b.height};
  }
  // Device pixels back to logical ones, towards minus infinity.
  int32_t Logical(int32_t device) const {
    return device >= 0 ? device / k : -((-device + k - 1) / k);
  }
  // A length of device pixels (text) as twips, of whole logical pixels: rounded up, so
  // that a window sized to it holds the text and windows placed beside it meet edge to
  // edge (half a logical pixel would round away on one side and leave a gap).
  Twips TwipsX(int32_t device) const { return Twips(double(Whole(device)) * tppX); }
  Twips TwipsY(int32_t device) const { return Twips(double(Whole(device)) * tppY); }
  int32_t Whole(int32_t device) const {
    return device >= 0 ? (device + k - 1) / k : -(-device / k);
  }
};

}  // namespace plat
