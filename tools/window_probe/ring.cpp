// Counting the darkened pixels around the sprites.
#include "tools/window_probe/ring.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/shape.h"
#include "tools/common/xcb/tree.h"
#include "tools/window_probe/stacking.h"
#include "tools/window_probe/windows.h"

namespace probe {

namespace {

// Compares a reference shot with the screen now and counts the pixels that got darker close around
// the process's sprites. CountRing takes outlines and pictures in pairs until two looks agree,
// then marks two masks of the picture's size, one for the shapes and one for the widened boxes.
// What lies in the second mask but not the first is compared with the reference. The outlines come
// from the X() display, the picture from Grab, and both are used in root coordinates starting at
// 0,0.
struct Outlined {
  xh::Box box;
  xcb_window_t id = 0;
  std::vector<xcb_rectangle_t> rects;
  // Compares how many rectangles there are, not where they lie; CountRing compares the pictures as
  // well.
  bool operator==(const Outlined& o) const {
    return id == o.id && box == o.box && rects.size() == o.rects.size();
  }
};

// The process's shown sprites with their outlines, on the root.
std::vector<Outlined> SpriteOutlines(Session& s, uint32_t pid) {
  std::vector<Outlined> out;
  for (auto& p : xh::Places(s.X(), xh::WindowsOfPid(s.X(), pid))) {
    if (!p || !p->viewable) continue;
    if (NotSprite(TypeOf(s, p->id), TitleOf(s, p->id))) continue;
    // A window whose shape cannot be read stays in the list without rectangles, so it still counts
    // as a sprite.
    out.push_back({p->box, p->id, xh::ShapeRects(s.X(), p->id).value_or(std::vector<xcb_rectangle_t>{})});
  }
  return out;
}

}  // namespace

std::string RingCount::Text() const {
  return std::to_string(darker) + " " + std::to_string(worst) + " " + std::to_string(sprites);
}

std::optional<RingCount> CountRing(Session& s, uint32_t pid, const Picture& ref, int margin,
                                   const char* outFile, std::optional<xh::Box> leave) {
  // The game may move or replace a window between the look at the outlines and the
  // picture: both count once two looks a moment apart agree.
  std::vector<Outlined> sprites;
  Picture now;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::vector<Outlined> s1 = SpriteOutlines(s, pid);
    const Picture p1 = Grab(s, 0, 0, ref.w, ref.h);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const std::vector<Outlined> s2 = SpriteOutlines(s, pid);
    const Picture p2 = Grab(s, 0, 0, ref.w, ref.h);
    const bool same = s1 == s2 && p1.rgb == p2.rgb;
    // The later pair is kept even when the tenth attempt still disagrees, so the count then rests
    // on the last look.
    sprites = s2, now = p2;
    if (same) break;
  }
  if (!now.w) return std::nullopt;
  if (outFile) WritePpm((std::string(outFile) + ".raw.ppm").c_str(), now);
  // Both masks are shared by all the sprites: a pixel in two rings counts once, and one inside a
  // neighbour's outline not at all.
  std::vector<uint8_t> inside(size_t(ref.w) * ref.h, 0), ring(size_t(ref.w) * ref.h, 0);
  for (const Outlined& o : sprites) {
    const xh::Box& b = o.box;
    for (const auto& r : o.rects)
      for (int y = b.y + r.y; y < b.y + r.y + r.height; ++y)
        for (int x = b.x + r.x; x < b.x + r.x + r.width; ++x)
          if (x >= 0 && y >= 0 && x < ref.w && y < ref.h) inside[size_t(y) * ref.w + x] = 1;
    // With margin 10, a box at x 100 that is 50 wide marks x 90 to 159, cut to the picture.
    for (int y = std::max(0, b.y - margin); y < std::min(ref.h, b.y + b.h + margin); ++y)
      for (int x = std::max(0, b.x - margin); x < std::min(ref.w, b.x + b.w + margin); ++x)
        ring[size_t(y) * ref.w + x] = 1;
  }
  RingCount count;
  count.sprites = sprites.size();
  for (int y = 0; y < ref.h; ++y)
    for (int x = 0; x < ref.w; ++x) {
      const size_t i = size_t(y) * ref.w + x;
      if (!ring[i] || inside[i]) continue;
      if (leave && leave->Overlaps({x, y, 1, 1})) continue;
      // Positive when the pixel is darker now: 8 less in each of three channels gives 24 and is
      // passed over, 9 less gives 27 and counts.
      const int d = ref.Sum(x, y) - now.Sum(x, y);
      if (d <= 24) continue;
      ++count.darker;
      count.worst = std::max(count.worst, d);
      now.rgb[now.At(x, y)] = 255, now.rgb[now.At(x, y) + 1] = 0, now.rgb[now.At(x, y) + 2] = 255;
    }
  if (outFile) WritePpm(outFile, now);
  return count;
}

}  // namespace probe
