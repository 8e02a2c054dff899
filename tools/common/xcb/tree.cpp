// Queries of the window tree, pipelined where many windows are asked at once.
#include "tools/common/xcb/tree.h"

namespace xh {

// Walks the window tree up and down and reads places, each answer being a snapshot that may be
// stale at once, since windows come and go meanwhile. A window that is gone yields an empty
// result, 0 or nullopt instead of an error. AllWindows() and Places() send a whole batch of
// requests before taking the first reply.
std::vector<xcb_window_t> Children(Connection& x, xcb_window_t w) {
  auto r = Own(xcb_query_tree_reply(x.Get(), xcb_query_tree(x.Get(), w), nullptr));
  if (!r) return {};
  const xcb_window_t* kids = xcb_query_tree_children(r.get());
  return {kids, kids + xcb_query_tree_children_length(r.get())};
}

std::vector<xcb_window_t> AllWindows(Connection& x) {
  std::vector<xcb_window_t> all, level{x.Root()};
  // One turn per level of the tree, so the cost is a round trip per level and not per window. The
  // root starts the walk but is not itself put in the result.
  while (!level.empty()) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t w : level) cookies.push_back(xcb_query_tree(x.Get(), w));
    std::vector<xcb_window_t> next;
    for (auto& ck : cookies) {
      auto r = Own(xcb_query_tree_reply(x.Get(), ck, nullptr));
      if (!r) continue;
      const xcb_window_t* kids = xcb_query_tree_children(r.get());
      next.insert(next.end(), kids, kids + xcb_query_tree_children_length(r.get()));
    }
    all.insert(all.end(), next.begin(), next.end());
    level = std::move(next);
  }
  return all;
}

xcb_window_t TopLevelOf(Connection& x, xcb_window_t w) {
  // The tree can change between the queries; the limit of 64 steps ends the climb in any case,
  // with 0.
  for (int depth = 0; depth < 64; ++depth) {
    auto r = Own(xcb_query_tree_reply(x.Get(), xcb_query_tree(x.Get(), w), nullptr));
    if (!r) return 0;
    // A parent of None means `w` is the root, which is then returned itself.
    if (r->parent == x.Root() || r->parent == XCB_WINDOW_NONE) return w;
    w = r->parent;
  }
  return 0;
}

std::optional<Box> Geometry(Connection& x, xcb_window_t w) {
  auto g = Own(xcb_get_geometry_reply(x.Get(), xcb_get_geometry(x.Get(), w), nullptr));
  if (!g) return std::nullopt;
  return Box{g->x, g->y, g->width, g->height};
}

std::optional<Box> RootBox(Connection& x, xcb_window_t w) {
  // Geometry is relative to the parent, so the size comes from one request and the root position
  // of the window's origin from the other, both sent before either is awaited.
  auto gc = xcb_get_geometry(x.Get(), w);
  auto tc = xcb_translate_coordinates(x.Get(), w, x.Root(), 0, 0);
  auto g = Own(xcb_get_geometry_reply(x.Get(), gc, nullptr));
  auto t = Own(xcb_translate_coordinates_reply(x.Get(), tc, nullptr));
  if (!g || !t) return std::nullopt;
  return Box{t->dst_x, t->dst_y, g->width, g->height};
}

Reply<xcb_get_window_attributes_reply_t> Attributes(Connection& x, xcb_window_t w) {
  return Own(xcb_get_window_attributes_reply(x.Get(), xcb_get_window_attributes(x.Get(), w), nullptr));
}

std::vector<std::optional<Place>> Places(Connection& x, const std::vector<xcb_window_t>& ws) {
  xcb_connection_t* c = x.Get();
  std::vector<xcb_get_window_attributes_cookie_t> attrs;
  std::vector<xcb_get_geometry_cookie_t> geoms;
  std::vector<xcb_translate_coordinates_cookie_t> places;
  for (xcb_window_t w : ws) {
    attrs.push_back(xcb_get_window_attributes(c, w));
    geoms.push_back(xcb_get_geometry(c, w));
    places.push_back(xcb_translate_coordinates(c, w, x.Root(), 0, 0));
  }
  std::vector<std::optional<Place>> out;
  for (size_t i = 0; i < ws.size(); ++i) {
    auto a = Own(xcb_get_window_attributes_reply(c, attrs[i], nullptr));
    auto g = Own(xcb_get_geometry_reply(c, geoms[i], nullptr));
    auto p = Own(xcb_translate_coordinates_reply(c, places[i], nullptr));
    if (!a || !g || !p) {
      // An empty entry holds the place, so that out[i] still belongs to ws[i].
      out.emplace_back();
      continue;
    }
    // Viewable means that the window and all its ancestors are mapped.
    out.push_back(Place{ws[i], Box{p->dst_x, p->dst_y, g->width, g->height},
                        a->map_state == XCB_MAP_STATE_VIEWABLE, a->override_redirect != 0});
  }
  return out;
}

}  // namespace xh
