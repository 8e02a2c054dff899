// The shape checks: outline in blocks, and the pointer's hits across a window.
#include "tools/window_probe/shape_checks.h"

#include <algorithm>
#include <cstdio>

#include "tools/common/xcb/reply.h"
#include "tools/common/xcb/shape.h"
#include "tools/common/xcb/tree.h"

namespace probe {

// Turns a window's bounding shape into a byte per pixel, then checks it in two ways. OutlineOf
// folds the bitmap into blocks and writes the filled runs as text, while HitsOf moves the real
// pointer over an area and compares where it lands with what the bitmap says. Both read the bitmap
// once at the start, so a shape that changes during the check is not noticed. Rectangles are
// clipped to the window's size, which keeps the writes inside the bitmap.
std::optional<ShapeBitmap> ReadShapeBitmap(Session& s, xcb_window_t w) {
  const auto g = xh::Geometry(s.X(), w);
  const auto rects = xh::ShapeRects(s.X(), w);
  if (!g || !rects) return std::nullopt;
  ShapeBitmap b;
  b.width = g->w;
  b.height = g->h;
  b.in.assign(size_t(b.width) * size_t(b.height), 0);
  for (const xcb_rectangle_t& r : *rects)
    for (int y = std::max(0, int(r.y)); y < std::min(b.height, r.y + r.height); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(b.width, r.x + r.width); ++x)
        b.in[size_t(y) * size_t(b.width) + size_t(x)] = 1;
  return b;
}

Outline OutlineOf(Session& s, xcb_window_t w, int k, int edge) {
  const std::optional<ShapeBitmap> b = k < 1 ? std::nullopt : ReadShapeBitmap(s, w);
  // Without an edge an empty box stands in, as the window's place on the root is then not needed.
  const auto place = edge == INT_MAX ? std::optional<xh::Box>(xh::Box{}) : xh::RootBox(s.X(), w);
  if (!b || !place) return {2, ""};
  char why[160];
  // A window cut at the edge by its size (where the game sends a sprite the size of its
  // part) ends inside its last block.
  const bool cutAtEdge = edge != INT_MAX && place->y + b->height == edge;
  if (b->width % k || (b->height % k && !cutAtEdge)) {
    std::snprintf(why, sizeof why, "window %dx%d is not a whole number of %dx%d blocks",
                  b->width, b->height, k, k);
    return {1, why};
  }
  std::string out;
  for (int ly = 0; ly < (b->height + k - 1) / k; ++ly) {
    // Rows of this block above the edge. With the window at y 100, edge 105 and K 4, the blocks
    // give 4, 1 and 0. For a window ending at the edge this also keeps At() within the bitmap's
    // last row.
    const int seen = edge == INT_MAX ? k : std::clamp(edge - place->y - ly * k, 0, k);
    if (seen == 0) break;
    std::string row;
    int start = -1;
    // Runs one block past the width, where `on` stays false, so a run reaching the right side is
    // closed too: blocks 1 and 2 of 3 give "1-3".
    for (int lx = 0; lx <= b->width / k; ++lx) {
      bool on = false;
      if (lx < b->width / k) {
        int count = 0;
        for (int y = ly * k; y < ly * k + seen; ++y)
          for (int x = lx * k; x < lx * k + k; ++x) count += b->At(x, y);
        // A block must be empty or full over the rows seen; with K 4 and one row seen, full means
        // 4 pixels.
        if (count != 0 && count != k * seen) {
          std::snprintf(why, sizeof why, "block %d,%d of %dx%d is partly in the shape (%d of %d pixels)",
                        lx, ly, k, k, count, k * seen);
          return {1, why};
        }
        on = count != 0;
      }
      if (on && start < 0) start = lx;
      if (!on && start >= 0) {
        row += (row.empty() ? "" : ",") + std::to_string(start) + "-" + std::to_string(lx);
        start = -1;
      }
    }
    if (!row.empty()) out += (out.empty() ? "" : " ") + std::to_string(ly) + ":" + row;
  }
  return {0, out};
}

std::optional<Hits> HitsOf(Session& s, xcb_window_t w, int ax, int ay, int aw, int ah) {
  xcb_connection_t* c = s.X().Get();
  const xcb_window_t root = s.X().Root();
  const auto place = xh::RootBox(s.X(), w);
  const xcb_window_t top = xh::TopLevelOf(s.X(), w);
  const std::optional<ShapeBitmap> b = place && top ? ReadShapeBitmap(s, w) : std::nullopt;
  if (!b) return std::nullopt;
  Hits n;
  for (int y = ay; y < ay + ah; ++y)
    for (int x = ax; x < ax + aw; ++x) {
      // The area may reach past the window; pixels there count as outside the shape.
      const bool inside = x >= 0 && y >= 0 && x < b->width && y < b->height && b->At(x, y);
      xcb_warp_pointer(c, XCB_WINDOW_NONE, root, 0, 0, 0, 0, int16_t(place->x + x),
                       int16_t(place->y + y));
      // The server handles one connection's requests in order, so this reply already reflects the
      // warp. Its child is the root's child under the pointer, hence the comparison with the
      // top-level window and not with `w`.
      auto r = xh::Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr));
      const bool hit = r && r->child == top;
      ++(inside ? (hit ? n.inHit : n.inMiss) : (hit ? n.outHit : n.outMiss));
    }
  return n;
}

}  // namespace probe
