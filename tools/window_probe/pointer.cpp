// The pointer's moves and the hit it makes.
#include "tools/window_probe/pointer.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/common/xcb/reply.h"
#include "tools/window_probe/stacking.h"

namespace probe {

void PointerTo(Session& s, int x, int y) {
  xcb_connection_t* out = s.Out().Get();
  const xcb_window_t outRoot = s.Out().Root();
  xcb_warp_pointer(out, XCB_WINDOW_NONE, outRoot, 0, 0, 0, 0, int16_t(x), int16_t(y));
  xcb_flush(out);
  if (!s.SeparateOutput()) return;
  // A nested compositor may move its own pointer by the output pointer's motions only, from
  // wherever it started, and so point elsewhere; it takes the output pointer's place when
  // the pointer enters its window. A window shown and taken away under the pointer makes
  // it leave and enter again, there.
  const xcb_window_t cover = xcb_generate_id(out);
  const uint32_t overrideRedirect = 1;
  xcb_create_window(out, 0, cover, outRoot, int16_t(x - 1), int16_t(y - 1), 3, 3, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                    &overrideRedirect);
  xcb_map_window(out, cover);
  s.Out().Sync();  // mapped
  xcb_destroy_window(out, cover);
  xcb_flush(out);
  xcb_connection_t* c = s.X().Get();
  for (int i = 0; i < 100; ++i) {
    auto r = xh::Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, s.X().Root()), nullptr));
    if (r && r->root_x == x && r->root_y == y) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string Hit::Text() const {
  char head[64];
  if (!top) return "0x0 0 - root";
  if (!known) {
    std::snprintf(head, sizeof head, "0x%x 0 - ?", top);
    return head;
  }
  std::snprintf(head, sizeof head, "0x%x %u ", top, pid);
  return head + type + " " + title;
}

Hit HitAt(Session& s, int x, int y) {
  PointerTo(s, x, y);
  xcb_connection_t* c = s.X().Get();
  auto r = xh::Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, s.X().Root()), nullptr));
  Hit hit;
  if (!r || r->child == XCB_WINDOW_NONE) {
    hit.title = "root";
    return hit;
  }
  hit.top = r->child;
  for (const Level& l : Stack(s))
    if (l.top == r->child) {
      hit.pid = l.pid, hit.type = l.type, hit.title = l.title;
      return hit;
    }
  hit.known = false;
  return hit;
}

}  // namespace probe
