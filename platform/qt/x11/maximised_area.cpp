// Enlightenment draws its shelves in its compositor: no window, no strut and no
// _NET_WORKAREA tell where they are, but it keeps a maximised window out of a shown shelf
// (one that hides by itself it leaves to the window). So a window with an empty shape,
// kept out of the task list and the focus, is mapped, asked to be maximised, its frame
// read once the manager has placed it, and destroyed.
#include "platform/qt/x11/maximised_area.h"

#include <xcb/shape.h>

#include <chrono>
#include <thread>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/window_manager.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Placed within this after the map (some 50 ms here, on software GL); a manager that
// does not maximise it leaves the probe's own size, and no answer.
constexpr milliseconds kPlaced{2000}, kPoll{20};
constexpr int kSize = 1;

struct ProbeAtoms {
  xcb_atom_t maxVert, maxHorz, frameExtents, typeNormal, userTime;
};

ProbeAtoms ProbeAtomsOf(xcb_connection_t* c) {
  const auto a = InternAll(c, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                               "_NET_FRAME_EXTENTS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_USER_TIME"});
  return {a[0], a[1], a[2], a[3], a[4]};
}

xcb_window_t MakeProbe(const Connection& x, const ProbeAtoms& p, const Rect& monitor) {
  xcb_connection_t* c = x.Xcb();
  const Atoms& a = x.Atom();
  const xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, x.Root(),
                    int16_t((monitor.left + monitor.right) / 2),
                    int16_t((monitor.top + monitor.bottom) / 2), kSize, kSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  // Nothing to see and nothing to press, whatever the manager puts around it.
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                       w, 0, 0, 0, nullptr);
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w,
                       0, 0, 0, nullptr);
  const uint32_t state[] = {a.skipTaskbar, a.skipPager};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a.wmState, XCB_ATOM_ATOM, 32, 2, state);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a.windowType, XCB_ATOM_ATOM, 32, 1,
                      &p.typeNormal);
  // No title bar (it would be drawn), no focus, and a user time of 0: not activated.
  const uint32_t motif[] = {2, 0, 0, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a.motifHints, a.motifHints, 32, 5, motif);
  const uint32_t hints[] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                      hints);
  const uint32_t never = 0;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, p.userTime, XCB_ATOM_CARDINAL, 32, 1, &never);
  xcb_map_window(c, w);
  xcb_flush(c);
  return w;
}

// The window's box on the root with the frame the manager reports around it.
std::optional<Rect> FrameOf(const Connection& x, const ProbeAtoms& p, xcb_window_t w) {
  xcb_connection_t* c = x.Xcb();
  const auto geometry = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  const auto at = Own(xcb_translate_coordinates_reply(
      c, xcb_translate_coordinates(c, w, x.Root(), 0, 0), nullptr));
  if (!geometry || !at) return std::nullopt;
  const auto extents = ListProperty(c, w, p.frameExtents, XCB_ATOM_CARDINAL);
  const std::span<const uint32_t> e = Values(extents);
  const int32_t left = e.size() == 4 ? int32_t(e[0]) : 0, right = e.size() == 4 ? int32_t(e[1]) : 0;
  const int32_t top = e.size() == 4 ? int32_t(e[2]) : 0, bottom = e.size() == 4 ? int32_t(e[3]) : 0;
  if (geometry->width <= kSize && geometry->height <= kSize) return std::nullopt;
  return Rect{at->dst_x - left, at->dst_y - top, at->dst_x + geometry->width + right,
              at->dst_y + geometry->height + bottom};
}

// Maximised as it maps, a window without a title bar stays at its own size on
// Enlightenment: it is asked once the manager has taken it in (put it in a frame), as a
// pager would. Then two equal reads a poll apart, since the manager may place it in steps.
std::optional<Rect> AwaitPlaced(const Connection& x, const ProbeAtoms& p, xcb_window_t w) {
  const Clock::time_point end = Clock::now() + kPlaced;
  while (x.TopLevelOf(w) == w) {
    if (Clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(kPoll);
  }
  x.AskAsPager(w, x.Atom().wmState, {1, p.maxVert, p.maxHorz, 1});
  xcb_flush(x.Xcb());
  std::optional<Rect> last;
  while (Clock::now() < end) {
    std::this_thread::sleep_for(kPoll);
    const std::optional<Rect> now = FrameOf(x, p, w);
    if (now && last && *now == *last) return now;
    last = now;
  }
  return std::nullopt;
}

struct Asked {
  xcb_window_t wm = XCB_WINDOW_NONE;
  int width = 0, height = 0;
  Rect monitor{};
  std::optional<Rect> area;
};
Asked g_asked;

}  // namespace

std::optional<Rect> MaximisedArea(const Rect& monitor) {
  const Connection* x = Connection::Get();
  if (!x || x->Rootless()) return std::nullopt;
  xcb_connection_t* c = x->Xcb();
  const auto check = ListProperty(c, x->Root(), x->Atom().supportingWmCheck, XCB_ATOM_WINDOW);
  const std::span<const uint32_t> wm = Values(check);
  if (wm.empty()) return std::nullopt;
  if (g_asked.wm == wm[0] && g_asked.width == x->ScreenWidth() &&
      g_asked.height == x->ScreenHeight() && g_asked.monitor == monitor)
    return g_asked.area;
  g_asked = {.wm = wm[0], .width = x->ScreenWidth(), .height = x->ScreenHeight(),
             .monitor = monitor, .area = std::nullopt};
  if (WindowManagerName() != "Enlightenment") return std::nullopt;
  const ProbeAtoms p = ProbeAtomsOf(c);
  const xcb_window_t probe = MakeProbe(*x, p, monitor);
  g_asked.area = AwaitPlaced(*x, p, probe);
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  return g_asked.area;
}

}  // namespace plat::qt::x11
