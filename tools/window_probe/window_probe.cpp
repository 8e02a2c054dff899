// Looks at a program's windows from the X server's side, for the end-to-end tests: where
// they are, whether they are mapped, what their bounding shape covers, their titles, and
// the screen's work area. One line per item, made for shell scripts to read.
//
//   window_probe screen          "SCREEN_W SCREEN_H AREA_X AREA_Y AREA_W AREA_H"
//   window_probe list PID        a line per window of the process (below)
//   window_probe rects WINDOW    the bounding shape's rectangles, "x y w h" each
//   window_probe focus           the window that has the input focus
//   window_probe grabbed         exit 0 (and "grabbed") when another client holds the
//                                keyboard grab, as an open pop-up menu does
//   window_probe outline WINDOW K
//       The bounding shape inside the window in pixels of K x K: "y:x0-x1,x2-x3 ..." a row
//       each of its runs, half-open, rows without pixels left out. Exit 1 when the window's
//       size or a block of K x K is not wholly in or out of the shape (a scaled outline
//       that is not the logical one pixel for pixel). tools/outline_catalogue prints the
//       catalogue's outlines alike.
//   window_probe hits WINDOW X Y W H
//       Moves the pointer to every pixel of the window's area X, Y, W, H and asks the server
//       which root child a press there goes to: "IN_HIT IN_MISS OUT_HIT OUT_MISS", pixels
//       inside the window's bounding shape that reach the window and that do not, and those
//       outside it that do and that do not.
//   window_probe track PID WxH TIMEOUT_MS
//       Looks every millisecond at the process's viewable window of that size and prints
//       "X Y" at the first look and at every change of place, until the window, once
//       seen, is no longer viewable (exit 0) or TIMEOUT_MS pass (exit 1). Writes
//       "watching" to stderr once it looks.
//   window_probe catch PID WxH YMIN YMAX TIMEOUT_MS
//       Runs the process in short slices (SIGSTOP, look, SIGCONT) until a viewable
//       window of it of that size has its top in [YMIN, YMAX], then leaves the process
//       stopped and prints the window's line. Exits 3 if the window is first seen above
//       YMIN (it rose past the band), 1 on timeout. Each look happens while the process
//       stands still, so a fast move cannot slip between two looks. Writes "watching"
//       to stderr once it looks.
//   window_probe log PID TIMEOUT_MS
//       For TIMEOUT_MS, a line per map, unmap, move and destroy of the process's top-level
//       windows as the X server reports them, stamped in ms from the start when they
//       arrive: "MS map|move 0xID X Y W H" or "MS unmap|destroy 0xID". Writes "watching"
//       to stderr once it listens.
//
// For the desktop matrix (scripts/desktop-matrix.sh), which checks the game's place in the
// window manager's stacking order and what a player sees of it:
//   window_probe tree            the root's children, top first: "0xID MAP OR X Y W H
//                                PID TYPE TITLE" of the window or the client inside it
//   window_probe top WINDOW      the root's child that holds WINDOW
//   window_probe stacking PID XTERM
//       Exit 0 when every shown sprite of the process (its windows but menus and
//       dialogs) is stacked above XTERM's frame and every desktop window, and below every
//       dock; else exit 1 naming what is on the wrong side. One line.
//   window_probe hit X Y         moves the pointer to X,Y and prints the root's child that
//                                the server delivers a press there to, and its PID
//   window_probe raise PID XTERM TIMEOUT_MS [CLICK_CMD]
//       Activates XTERM as a pager would (the window manager raises it; failing that, by
//       its client's restack request, its frame restacked directly above the sprites, or
//       CLICK_CMD run), then prints how many ms after XTERM's frame came above the
//       process's sprites they were all above it again; exit 1 if not within TIMEOUT_MS, 2 if the xterm was never raised.
//   window_probe clients PID     the process's windows in _NET_CLIENT_LIST that lack
//                                _NET_WM_STATE_SKIP_TASKBAR: "N" then their ids
//   window_probe listing PID TIMEOUT_MS
//       Follows _NET_CLIENT_LIST from now until the process has ended (or TIMEOUT_MS): at
//       each change, the process's windows in it but its dialogs that a task list shows
//       (without _NET_WM_STATE_SKIP_TASKBAR and of none of the types task lists leave out:
//       dock, desktop, toolbar, menu, splash) and those in it that no longer exist (a task
//       list reads neither state nor type of such a one and shows it untitled). Prints
//       "CHANGES SHOWN GONE", then a line "MS shown|gone 0xID TYPE" for each of the first
//       few.
//       Writes "watching" to stderr once it listens.
//   window_probe cm              the compositing manager's window (_NET_WM_CM_S0), if any
//   window_probe frame WINDOW
//       What the window asks of its frame and what the window manager allows:
//       "actions=A,B.. motif=FUNCTIONS/DECORATIONS size=WxH min=WxH max=WxH type=T owner=0xID"
//       (actions the last words of _NET_WM_ALLOWED_ACTIONS, "-" if the window manager sets
//       none). Exit 0 for a fixed dialog frame: a window of one size, a dialog among its
//       types, whose Motif hints offer neither a resize, a minimise nor a maximise, and
//       that the window manager lets neither be resized, maximised nor minimised; exit 3
//       when all holds but that the window manager offers a minimise of its own; else
//       exit 1. (Full screen, which some window managers offer every window, is no part
//       of the frame.)
//   window_probe shot FILE       the root's picture as a binary PPM
//   window_probe ring PID REF MARGIN [OUT]
//       Compares the root now with REF (a shot without the game) in a ring MARGIN pixels
//       wide around each shown sprite, outside every outline of the process: prints the
//       pixels darker now by more than 24 (sum of channels) and the largest darkening;
//       OUT gets the picture now with those pixels in magenta.
//   window_probe watch PID PANEL X Y W H TIMEOUT_MS OUT
//       Looks at the rectangle X,Y,W,H of the root as often as it can from now until PANEL
//       was hidden and is shown again (or TIMEOUT_MS): counts per look the pixels inside the
//       boxes of the process's shown windows that differ from the first look. Prints
//       "LOOKS WORST AT_MS": the number of looks, the most such pixels in one and when;
//       OUT gets the worst look as a PPM. Writes "watching" to stderr once it looks.
//
// Under a nested compositor whose X server has no picture of its own (XWayland), the
// environment's WINDOW_PROBE_OUTPUT names the X display that shows its output at 0,0 and
// takes its input: pictures are read from that display's root and the pointer moved there.
//
// A window's line: "0xID MAP X Y W H PIXELS RECTS TYPE TITLE", MAP "viewable" or
// "unmapped", X and Y on the root, PIXELS the area of the bounding shape inside the
// window, TYPE the last words of its _NET_WM_WINDOW_TYPE atoms in lower case, joined by
// commas ("-" if none), TITLE its _NET_WM_NAME or WM_NAME (may be empty).
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Own(T* p) {
  return Reply<T>(p, &std::free);
}

xcb_connection_t* g_c = nullptr;
xcb_window_t g_root = 0;
// Where the screen is seen and the pointer moved: the display itself, or WINDOW_PROBE_OUTPUT.
xcb_connection_t* g_out = nullptr;
xcb_window_t g_outRoot = 0;

xcb_atom_t Atom(const char* name) {
  auto r = Own(xcb_intern_atom_reply(
      g_c, xcb_intern_atom(g_c, 0, uint16_t(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms {
  xcb_atom_t pid, netName, utf8, type, workArea, wmState, clientList, netState, skipTaskbar,
      activeWindow;
};
Atoms g_atoms;

struct Info {
  xcb_window_t id = 0;
  bool viewable = false;
  int x = 0, y = 0, w = 0, h = 0;
  long pixels = 0;
  int rects = 0;
  std::string type = "-", title;
};

std::string PropertyText(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
  auto r = Own(xcb_get_property_reply(g_c, xcb_get_property(g_c, 0, w, prop, type, 0, 1024),
                                      nullptr));
  if (!r || r->type == XCB_ATOM_NONE) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                     size_t(xcb_get_property_value_length(r.get())));
}

// Every window below the root, parents before children.
std::vector<xcb_window_t> AllWindows() {
  std::vector<xcb_window_t> all, level{g_root};
  while (!level.empty()) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t w : level) cookies.push_back(xcb_query_tree(g_c, w));
    std::vector<xcb_window_t> next;
    for (auto& ck : cookies) {
      auto r = Own(xcb_query_tree_reply(g_c, ck, nullptr));
      if (!r) continue;
      const xcb_window_t* kids = xcb_query_tree_children(r.get());
      next.insert(next.end(), kids, kids + xcb_query_tree_children_length(r.get()));
    }
    all.insert(all.end(), next.begin(), next.end());
    level = std::move(next);
  }
  return all;
}

std::vector<xcb_window_t> WindowsOf(uint32_t pid) {
  const std::vector<xcb_window_t> all = AllWindows();
  std::vector<xcb_get_property_cookie_t> cookies;
  for (xcb_window_t w : all)
    cookies.push_back(xcb_get_property(g_c, 0, w, g_atoms.pid, XCB_ATOM_CARDINAL, 0, 1));
  std::vector<xcb_window_t> mine;
  for (size_t i = 0; i < all.size(); ++i) {
    auto r = Own(xcb_get_property_reply(g_c, cookies[i], nullptr));
    if (r && r->format == 32 && xcb_get_property_value_length(r.get()) == 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(r.get())) == pid)
      mine.push_back(all[i]);
  }
  return mine;
}

// Place and map state of many windows in one round trip; nullopt for windows now gone.
std::vector<std::optional<Info>> Places(const std::vector<xcb_window_t>& ws) {
  std::vector<xcb_get_window_attributes_cookie_t> attrs;
  std::vector<xcb_get_geometry_cookie_t> geoms;
  std::vector<xcb_translate_coordinates_cookie_t> places;
  for (xcb_window_t w : ws) {
    attrs.push_back(xcb_get_window_attributes(g_c, w));
    geoms.push_back(xcb_get_geometry(g_c, w));
    places.push_back(xcb_translate_coordinates(g_c, w, g_root, 0, 0));
  }
  std::vector<std::optional<Info>> out;
  for (size_t i = 0; i < ws.size(); ++i) {
    auto a = Own(xcb_get_window_attributes_reply(g_c, attrs[i], nullptr));
    auto g = Own(xcb_get_geometry_reply(g_c, geoms[i], nullptr));
    auto p = Own(xcb_translate_coordinates_reply(g_c, places[i], nullptr));
    if (!a || !g || !p) {
      out.emplace_back();
      continue;
    }
    Info info;
    info.id = ws[i];
    info.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    info.x = p->dst_x;
    info.y = p->dst_y;
    info.w = g->width;
    info.h = g->height;
    out.emplace_back(info);
  }
  return out;
}

// The server keeps a shape as non-overlapping bands, so their areas add up.
void ReadShape(Info& info) {
  auto r = Own(xcb_shape_get_rectangles_reply(
      g_c, xcb_shape_get_rectangles(g_c, info.id, XCB_SHAPE_SK_BOUNDING), nullptr));
  if (!r) return;
  const xcb_rectangle_t* rs = xcb_shape_get_rectangles_rectangles(r.get());
  info.rects = xcb_shape_get_rectangles_rectangles_length(r.get());
  for (int i = 0; i < info.rects; ++i) {
    const int x0 = std::max(0, int(rs[i].x)), y0 = std::max(0, int(rs[i].y));
    const int x1 = std::min(info.w, rs[i].x + rs[i].width);
    const int y1 = std::min(info.h, rs[i].y + rs[i].height);
    if (x1 > x0 && y1 > y0) info.pixels += long(x1 - x0) * (y1 - y0);
  }
}

void ReadNames(Info& info) {
  info.title = PropertyText(info.id, g_atoms.netName, g_atoms.utf8);
  if (info.title.empty()) info.title = PropertyText(info.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
  std::replace(info.title.begin(), info.title.end(), '\n', ' ');
  // The window types, most specific first, as their last words joined by commas.
  const std::string types = PropertyText(info.id, g_atoms.type, XCB_ATOM_ATOM);
  std::string joined;
  for (size_t at = 0; at + 4 <= types.size(); at += 4) {
    xcb_atom_t atom;
    std::memcpy(&atom, types.data() + at, 4);
    auto n = Own(xcb_get_atom_name_reply(g_c, xcb_get_atom_name(g_c, atom), nullptr));
    if (!n) continue;
    std::string name(xcb_get_atom_name_name(n.get()),
                     size_t(xcb_get_atom_name_name_length(n.get())));
    const size_t word = name.rfind("_TYPE_");
    if (word != std::string::npos) name.erase(0, word + 6);
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    joined += (joined.empty() ? "" : ",") + name;
  }
  if (!joined.empty()) info.type = joined;
}

void Print(const Info& i) {
  std::printf("0x%x %s %d %d %d %d %ld %d %s %s\n", i.id, i.viewable ? "viewable" : "unmapped",
              i.x, i.y, i.w, i.h, i.pixels, i.rects, i.type.c_str(), i.title.c_str());
}

int Screen() {
  const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(g_c)).data;
  const std::string area = PropertyText(g_root, g_atoms.workArea, XCB_ATOM_CARDINAL);
  uint32_t a[4] = {0, 0, s->width_in_pixels, s->height_in_pixels};
  if (area.size() >= sizeof a) std::memcpy(a, area.data(), sizeof a);
  std::printf("%d %d %u %u %u %u\n", s->width_in_pixels, s->height_in_pixels, a[0], a[1], a[2],
              a[3]);
  return 0;
}

int List(uint32_t pid) {
  const std::vector<xcb_window_t> ws = WindowsOf(pid);
  for (auto& place : Places(ws)) {
    if (!place) continue;
    ReadShape(*place);
    ReadNames(*place);
    Print(*place);
  }
  return 0;
}

int Rects(xcb_window_t w) {
  auto r = Own(xcb_shape_get_rectangles_reply(
      g_c, xcb_shape_get_rectangles(g_c, w, XCB_SHAPE_SK_BOUNDING), nullptr));
  if (!r) {
    std::fprintf(stderr, "window_probe: no window 0x%x\n", w);
    return 1;
  }
  const xcb_rectangle_t* rs = xcb_shape_get_rectangles_rectangles(r.get());
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r.get()); ++i)
    std::printf("%d %d %d %d\n", rs[i].x, rs[i].y, rs[i].width, rs[i].height);
  return 0;
}

int Focus() {
  auto r = Own(xcb_get_input_focus_reply(g_c, xcb_get_input_focus(g_c), nullptr));
  std::printf("0x%x\n", r ? r->focus : 0);
  return 0;
}

// Exit 0 when another client holds the keyboard grab (an open pop-up menu does).
int Grabbed() {
  auto r = Own(xcb_grab_keyboard_reply(
      g_c,
      xcb_grab_keyboard(g_c, 0, g_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                        XCB_GRAB_MODE_ASYNC),
      nullptr));
  const bool other = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  if (r && r->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(g_c, XCB_CURRENT_TIME);
  std::printf("%s\n", other ? "grabbed" : "free");
  return other ? 0 : 1;
}

// Whether every thread of the process has stopped (or it is gone).
bool Stopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t paren = line.rfind(')');
  const char state = paren + 2 < line.size() ? line[paren + 2] : '?';
  return state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

void StopAndSettle(pid_t pid) {
  kill(pid, SIGSTOP);
  while (!Stopped(pid)) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

int Catch(pid_t pid, int w, int h, int yMin, int yMax, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<xcb_window_t> ws = WindowsOf(uint32_t(pid));
  auto lastWalk = Clock::now();
  std::fprintf(stderr, "watching\n");  // the caller may now set the move going
  for (;;) {
    StopAndSettle(pid);
    // Requests the process wrote just before it stopped may still wait in the server's
    // queue: a place counts once two looks a moment apart agree.
    auto look = [&] {
      std::optional<Info> found;
      for (auto& p : Places(ws))
        if (p && p->viewable && p->w == w && p->h == h) found = p;
      return found;
    };
    std::optional<Info> seen = look();
    for (int settle = 0; settle < 50; ++settle) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::optional<Info> again = look();
      const bool same = seen.has_value() == again.has_value() &&
                        (!seen || (seen->x == again->x && seen->y == again->y));
      seen = again;
      if (same) break;
    }
    if (seen && seen->y < yMin) {
      kill(pid, SIGCONT);
      ReadShape(*seen);
      ReadNames(*seen);
      Print(*seen);
      return 3;
    }
    if (seen && seen->y <= yMax) {
      ReadShape(*seen);
      ReadNames(*seen);
      Print(*seen);
      return 0;  // the process stays stopped
    }
    kill(pid, SIGCONT);
    if (Clock::now() > end) return 1;
    if (!seen && Clock::now() - lastWalk > std::chrono::milliseconds(100)) {
      ws = WindowsOf(uint32_t(pid));
      lastWalk = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

int Track(pid_t pid, int w, int h, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<xcb_window_t> ws = WindowsOf(uint32_t(pid));
  auto lastWalk = Clock::now();
  std::optional<std::pair<int, int>> last;
  std::fprintf(stderr, "watching\n");
  while (Clock::now() < end) {
    std::optional<Info> seen;
    for (auto& p : Places(ws))
      if (p && p->viewable && p->w == w && p->h == h) seen = p;
    if (!seen && last) return 0;
    if (seen && (!last || last->first != seen->x || last->second != seen->y)) {
      last = std::pair{seen->x, seen->y};
      std::printf("%d %d\n", seen->x, seen->y);
      std::fflush(stdout);
    }
    if (!seen && Clock::now() - lastWalk > std::chrono::milliseconds(100)) {
      ws = WindowsOf(uint32_t(pid));
      lastWalk = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 1;
}

// ---- The desktop matrix's looks at the stacking order and the screen's pixels. ----

std::vector<xcb_window_t> Children(xcb_window_t w) {  // bottom first
  auto r = Own(xcb_query_tree_reply(g_c, xcb_query_tree(g_c, w), nullptr));
  if (!r) return {};
  const xcb_window_t* kids = xcb_query_tree_children(r.get());
  return {kids, kids + xcb_query_tree_children_length(r.get())};
}

xcb_window_t TopOf(xcb_window_t w) {
  for (int depth = 0; depth < 64; ++depth) {
    auto r = Own(xcb_query_tree_reply(g_c, xcb_query_tree(g_c, w), nullptr));
    if (!r) return 0;
    if (r->parent == g_root || r->parent == XCB_WINDOW_NONE) return w;
    w = r->parent;
  }
  return 0;
}

uint32_t Cardinal(xcb_window_t w, xcb_atom_t prop) {
  const std::string v = PropertyText(w, prop, XCB_ATOM_CARDINAL);
  uint32_t x = 0;
  if (v.size() >= 4) std::memcpy(&x, v.data(), 4);
  return x;
}

// Every map, unmap, move and destroy of the process's top-level windows as the X server
// reports them, stamped when they arrive, for the pace benchmarks: a burst's particle
// windows and the countdown balloon are read from it. Ends after TIMEOUT_MS.
int Log(uint32_t pid, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now(), end = start + std::chrono::milliseconds(timeoutMs);
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(g_c, g_root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(g_c);
  // A window's pid, once known; a window without one yet is asked again at its next event,
  // since a toolkit may set the property after it made the window.
  std::unordered_map<xcb_window_t, bool> ours;
  auto isOurs = [&](xcb_window_t w) {
    if (auto it = ours.find(w); it != ours.end()) return it->second;
    const uint32_t p = Cardinal(w, g_atoms.pid);
    if (p != 0) ours[w] = p == pid;
    return p == pid;
  };
  std::fprintf(stderr, "watching\n");
  const int fd = xcb_get_file_descriptor(g_c);
  while (Clock::now() < end) {
    pollfd pfd{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (poll(&pfd, 1, int(std::max<long>(1, left.count()))) < 0) break;
    while (xcb_generic_event_t* e = xcb_poll_for_event(g_c)) {
      const double ms =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const uint8_t type = e->response_type & 0x7f;
      if (type == XCB_CONFIGURE_NOTIFY) {
        auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        if (c->event == g_root && isOurs(c->window))
          std::printf("%.2f move 0x%x %d %d %d %d\n", ms, c->window, c->x, c->y, c->width,
                      c->height);
      } else if (type == XCB_MAP_NOTIFY) {
        auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (m->event == g_root && isOurs(m->window)) {
          auto g = Own(xcb_get_geometry_reply(g_c, xcb_get_geometry(g_c, m->window), nullptr));
          if (g)
            std::printf("%.2f map 0x%x %d %d %d %d\n", ms, m->window, g->x, g->y, g->width,
                        g->height);
        }
      } else if (type == XCB_UNMAP_NOTIFY) {
        auto* u = reinterpret_cast<xcb_unmap_notify_event_t*>(e);
        if (u->event == g_root && isOurs(u->window))
          std::printf("%.2f unmap 0x%x\n", ms, u->window);
      } else if (type == XCB_DESTROY_NOTIFY) {
        auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(e);
        if (d->event == g_root) {
          if (auto it = ours.find(d->window); it != ours.end()) {
            if (it->second) std::printf("%.2f destroy 0x%x\n", ms, d->window);
            ours.erase(it);
          }
        }
      }
      std::free(e);
    }
    std::fflush(stdout);
    if (xcb_connection_has_error(g_c)) return 1;
  }
  return 0;
}

// A root child as the stacking checks see it: the window manager's frame or an unmanaged
// window, described by the client inside it.
struct Level {
  xcb_window_t top = 0, client = 0;
  bool viewable = false, overrideRedirect = false, takesInput = true;
  int x = 0, y = 0, w = 0, h = 0;
  uint32_t pid = 0;
  std::string type = "-", title;
};

xcb_window_t ClientIn(xcb_window_t w, int depth) {
  if (!PropertyText(w, g_atoms.wmState, g_atoms.wmState).empty() || Cardinal(w, g_atoms.pid))
    return w;
  if (depth == 0) return 0;
  for (xcb_window_t k : Children(w))
    if (xcb_window_t c = ClientIn(k, depth - 1)) return c;
  return 0;
}

bool EmptyInput(xcb_window_t w) {
  auto r = Own(xcb_shape_get_rectangles_reply(
      g_c, xcb_shape_get_rectangles(g_c, w, XCB_SHAPE_SK_INPUT), nullptr));
  return r && xcb_shape_get_rectangles_rectangles_length(r.get()) == 0;
}

std::vector<Level> Stack() {  // bottom first
  std::vector<Level> out;
  const std::vector<xcb_window_t> tops = Children(g_root);
  const auto places = Places(tops);
  for (size_t i = 0; i < tops.size(); ++i) {
    Level l;
    l.top = tops[i];
    if (places[i]) {
      l.viewable = places[i]->viewable;
      l.x = places[i]->x, l.y = places[i]->y, l.w = places[i]->w, l.h = places[i]->h;
    }
    auto a = Own(xcb_get_window_attributes_reply(g_c, xcb_get_window_attributes(g_c, l.top),
                                                 nullptr));
    l.overrideRedirect = a && a->override_redirect;
    if (l.viewable) {
      l.takesInput = !EmptyInput(l.top);
      l.client = ClientIn(l.top, 3);
      if (!l.client) l.client = l.top;
      Info info;
      info.id = l.client;
      ReadNames(info);
      l.type = info.type;
      l.title = info.title;
      l.pid = Cardinal(l.client, g_atoms.pid);
    }
    out.push_back(l);
  }
  return out;
}

bool Has(const std::string& type, const char* word) {
  return type.find(word) != std::string::npos;
}

// A sprite: a shown window of the game that is no menu and no dialog.
bool NotSprite(const std::string& type, const std::string& title) {
  return Has(type, "menu") || Has(type, "dialog") || title == "バージョン情報";
}
bool IsSprite(const Level& l, uint32_t pid) {
  return l.viewable && l.pid == pid && !NotSprite(l.type, l.title);
}

std::string Describe(const Level& l) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "0x%x%s %dx%d+%d+%d type %s", l.top,
                l.overrideRedirect ? " (override-redirect)" : "", l.w, l.h, l.x, l.y,
                l.type.c_str());
  std::string s = buf;
  if (!l.title.empty()) s += " \"" + l.title + "\"";
  return s;
}

bool Overlap(const Level& a, const Level& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A dock: typed so, or a window wholly outside the work area (a window manager's own
// taskbar has no type).
bool IsDock(const Level& l) {
  if (Has(l.type, "dock")) return true;
  const std::string area = PropertyText(g_root, g_atoms.workArea, XCB_ATOM_CARDINAL);
  if (area.size() < 16 || l.w < 8 || l.h < 8) return false;
  uint32_t a[4];
  std::memcpy(a, area.data(), sizeof a);
  const int ax = int(a[0]), ay = int(a[1]), aw = int(a[2]), ah = int(a[3]);
  return l.y >= ay + ah || l.y + l.h <= ay || l.x >= ax + aw || l.x + l.w <= ax;
}

int Stacking(uint32_t pid, xcb_window_t xterm) {
  const std::vector<Level> st = Stack();
  const xcb_window_t frame = TopOf(xterm);
  int xtermAt = -1, sprites = 0, lowest = -1, highest = -1;
  for (int i = 0; i < int(st.size()); ++i) {
    if (st[i].top == frame) xtermAt = i;
    if (IsSprite(st[i], pid)) {
      ++sprites;
      if (lowest < 0) lowest = i;
      highest = i;
    }
  }
  if (!sprites) {
    std::printf("no sprite shown\n");
    return 1;
  }
  std::string bad;
  auto complain = [&](const std::string& s) {
    if (bad.size() < 600) bad += (bad.empty() ? "" : "; ") + s;
  };
  for (int i = 0; i < int(st.size()); ++i) {
    if (!IsSprite(st[i], pid)) continue;
    if (xtermAt >= 0 && i < xtermAt) complain(Describe(st[i]) + " below the xterm");
    for (int j = 0; j < int(st.size()); ++j) {
      const Level& o = st[j];
      if (!o.viewable || o.pid == pid || o.top == frame) continue;
      const bool dock = IsDock(o);
      if (dock && j < i)
        complain(Describe(st[i]) + " above the dock " + Describe(o));
      else if (Has(o.type, "desktop") && j > i)
        complain(Describe(st[i]) + " below the desktop " + Describe(o));
      else if (j > i && !dock && o.takesInput && Overlap(st[i], o))
        complain(Describe(st[i]) + " under " + Describe(o));
    }
  }
  if (!bad.empty()) {
    std::printf("%s\n", bad.c_str());
    return 1;
  }
  std::printf("%d sprites at levels %d-%d of %zu, xterm at %d\n", sprites, lowest, highest,
              st.size(), xtermAt);
  return 0;
}

int Tree() {
  const std::vector<Level> st = Stack();
  for (auto it = st.rbegin(); it != st.rend(); ++it)
    std::printf("0x%x %s %s %d %d %d %d %u %s %s\n", it->top,
                it->viewable ? "viewable" : "unmapped", it->overrideRedirect ? "or" : "-",
                it->x, it->y, it->w, it->h, it->pid, it->type.c_str(), it->title.c_str());
  return 0;
}

// Moves the pointer to X,Y; on an output display, waits until the nested server has it.
void PointerTo(int x, int y) {
  xcb_warp_pointer(g_out, XCB_WINDOW_NONE, g_outRoot, 0, 0, 0, 0, int16_t(x), int16_t(y));
  xcb_flush(g_out);
  if (g_out == g_c) return;
  // A nested compositor may move its own pointer by the output pointer's motions only, from
  // wherever it started, and so point elsewhere; it takes the output pointer's place when
  // the pointer enters its window. A window shown and taken away under the pointer makes
  // it leave and enter again, there.
  const xcb_window_t cover = xcb_generate_id(g_out);
  const uint32_t overrideRedirect = 1;
  xcb_create_window(g_out, 0, cover, g_outRoot, int16_t(x - 1), int16_t(y - 1), 3, 3, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                    &overrideRedirect);
  xcb_map_window(g_out, cover);
  std::free(xcb_get_input_focus_reply(g_out, xcb_get_input_focus(g_out), nullptr));  // mapped
  xcb_destroy_window(g_out, cover);
  xcb_flush(g_out);
  for (int i = 0; i < 100; ++i) {
    auto r = Own(xcb_query_pointer_reply(g_c, xcb_query_pointer(g_c, g_root), nullptr));
    if (r && r->root_x == x && r->root_y == y) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int Hit(int x, int y) {
  PointerTo(x, y);
  auto r = Own(xcb_query_pointer_reply(g_c, xcb_query_pointer(g_c, g_root), nullptr));
  if (!r || r->child == XCB_WINDOW_NONE) {
    std::printf("0x0 0 - root\n");
    return 0;
  }
  for (const Level& l : Stack())
    if (l.top == r->child) {
      std::printf("0x%x %u %s %s\n", l.top, l.pid, l.type.c_str(), l.title.c_str());
      return 0;
    }
  std::printf("0x%x 0 - ?\n", r->child);
  return 0;
}

xcb_window_t TopSprite(uint32_t pid) {
  const std::vector<Level> st = Stack();
  for (auto it = st.rbegin(); it != st.rend(); ++it)
    if (IsSprite(*it, pid)) return it->top;
  return 0;
}

int Raise(uint32_t pid, xcb_window_t xterm, int timeoutMs, const char* clickCmd) {
  using Clock = std::chrono::steady_clock;
  const xcb_window_t frame = TopOf(xterm);
  // Whether the xterm's frame is above any sprite (covering) or below all of them.
  auto xtermAbove = [&]() -> std::optional<bool> {
    const std::vector<Level> st = Stack();
    int at = -1, lowestSprite = -1;
    for (int i = 0; i < int(st.size()); ++i) {
      if (st[i].top == frame) at = i;
      if (lowestSprite < 0 && IsSprite(st[i], pid)) lowestSprite = i;
    }
    if (at < 0 || lowestSprite < 0) return std::nullopt;
    return at > lowestSprite;
  };
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = xterm;
  ev.type = g_atoms.activeWindow;
  ev.data.data32[0] = 2;  // from a pager: window managers honour it without asking
  ev.data.data32[1] = XCB_CURRENT_TIME;
  // Three ways another program brings a window up, gentlest first: activating it through
  // the window manager, the client's own restack request, restacking the frame outright.
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  const char* how[] = {"activated", "raised by its client", "its frame raised", "clicked"};
  Clock::time_point raised;
  int way = 0;
  for (;; ++way) {
    if (way == 4 || (way == 3 && !clickCmd)) {
      std::printf("the xterm stays below the sprites when activated, raised by its client, "
                  "its frame raised or clicked\n");
      return 2;
    }
    if (way == 3) {
      if (std::system(clickCmd) != 0) continue;
    } else if (way == 0)
      xcb_send_event(g_c, 0, g_root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&ev));
    else if (way == 1)
      xcb_configure_window(g_c, xterm, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    else if (const xcb_window_t top = TopSprite(pid)) {
      // Directly over the sprites, still under the docks: a raise to the very top would put
      // it where no sprite may follow.
      const uint32_t over[] = {top, XCB_STACK_MODE_ABOVE};
      xcb_configure_window(g_c, frame, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                           over);
    }
    xcb_flush(g_c);
    const auto sent = Clock::now();
    bool up = false;
    while (Clock::now() - sent < std::chrono::milliseconds(500)) {
      const auto a = xtermAbove();
      if (a && *a) {
        up = true;
        break;
      }
    }
    if (up) {
      raised = Clock::now();
      break;
    }
  }
  std::printf("xterm %s; ", how[way]);
  for (;;) {
    const auto above = xtermAbove();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - raised);
    if (above && !*above) {
      std::printf("sprites above it again after %lld ms\n", static_cast<long long>(ms.count()));
      return ms.count() <= timeoutMs ? 0 : 1;
    }
    if (ms.count() > 3000) {
      std::printf("sprites still under it after %lld ms\n", static_cast<long long>(ms.count()));
      return 1;
    }
  }
}

int Clients(uint32_t pid) {
  auto r = Own(xcb_get_property_reply(
      g_c, xcb_get_property(g_c, 0, g_root, g_atoms.clientList, XCB_ATOM_WINDOW, 0, 4096),
      nullptr));
  std::vector<xcb_window_t> bad;
  if (r && r->format == 32) {
    const auto* ws = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i) {
      if (Cardinal(ws[i], g_atoms.pid) != pid) continue;
      const std::string st = PropertyText(ws[i], g_atoms.netState, XCB_ATOM_ATOM);
      bool skip = false;
      for (size_t at = 0; at + 4 <= st.size(); at += 4) {
        xcb_atom_t a;
        std::memcpy(&a, st.data() + at, 4);
        skip = skip || a == g_atoms.skipTaskbar;
      }
      if (!skip) bad.push_back(ws[i]);
    }
  }
  std::printf("%zu", bad.size());
  for (xcb_window_t w : bad) std::printf(" 0x%x", w);
  std::printf("\n");
  return 0;
}

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  int At(int x, int y) const { return (y * w + x) * 3; }
  int Sum(int x, int y) const { return rgb[At(x, y)] + rgb[At(x, y) + 1] + rgb[At(x, y) + 2]; }
};

// The root's pixels as the server composes them (a compositor's overlay included).
Picture Grab(int x, int y, int w, int h) {
  Picture p;
  auto r = Own(xcb_get_image_reply(
      g_out, xcb_get_image(g_out, XCB_IMAGE_FORMAT_Z_PIXMAP, g_outRoot, int16_t(x), int16_t(y),
                         uint16_t(w), uint16_t(h), ~0u),
      nullptr));
  if (!r) return p;
  const uint8_t* d = xcb_get_image_data(r.get());
  const int len = xcb_get_image_data_length(r.get());
  if (len < w * h * 4) return p;  // a 24-bit screen keeps a pixel in 32 bits, BGRX
  p.w = w, p.h = h;
  p.rgb.resize(size_t(w) * h * 3);
  for (int i = 0; i < w * h; ++i) {
    p.rgb[3 * i] = d[4 * i + 2];
    p.rgb[3 * i + 1] = d[4 * i + 1];
    p.rgb[3 * i + 2] = d[4 * i];
  }
  return p;
}

const xcb_screen_t* Scr() { return xcb_setup_roots_iterator(xcb_get_setup(g_c)).data; }

bool WritePpm(const char* file, const Picture& p) {
  FILE* f = std::fopen(file, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
  std::fwrite(p.rgb.data(), 1, p.rgb.size(), f);
  return std::fclose(f) == 0;
}

bool ReadPpm(const char* file, Picture& p) {
  FILE* f = std::fopen(file, "rb");
  if (!f) return false;
  int max = 0;
  const bool ok = std::fscanf(f, "P6 %d %d %d", &p.w, &p.h, &max) == 3 && max == 255;
  std::fgetc(f);
  if (ok) {
    p.rgb.resize(size_t(p.w) * p.h * 3);
    if (std::fread(p.rgb.data(), 1, p.rgb.size(), f) != p.rgb.size()) p.w = 0;
  }
  std::fclose(f);
  return ok && p.w > 0;
}

int Shot(const char* file) {
  const Picture p = Grab(0, 0, Scr()->width_in_pixels, Scr()->height_in_pixels);
  return p.w && WritePpm(file, p) ? 0 : 1;
}

// The process's shown sprites with their outlines, on the root.
std::vector<Info> SpriteOutlines(uint32_t pid, std::vector<std::vector<xcb_rectangle_t>>& rects) {
  std::vector<Info> out;
  std::vector<xcb_window_t> ws = WindowsOf(pid);
  for (auto& p : Places(ws)) {
    if (!p || !p->viewable) continue;
    ReadNames(*p);
    if (NotSprite(p->type, p->title)) continue;
    auto r = Own(xcb_shape_get_rectangles_reply(
        g_c, xcb_shape_get_rectangles(g_c, p->id, XCB_SHAPE_SK_BOUNDING), nullptr));
    std::vector<xcb_rectangle_t> rs;
    if (r) {
      const xcb_rectangle_t* a = xcb_shape_get_rectangles_rectangles(r.get());
      rs.assign(a, a + xcb_shape_get_rectangles_rectangles_length(r.get()));
    }
    out.push_back(*p);
    rects.push_back(rs);
  }
  return out;
}

int Ring(uint32_t pid, const char* refFile, int margin, const char* outFile) {
  Picture ref;
  if (!ReadPpm(refFile, ref)) {
    std::fprintf(stderr, "window_probe: cannot read %s\n", refFile);
    return 2;
  }
  // The game may move or replace a window between the look at the outlines and the
  // picture: both count once two looks a moment apart agree.
  std::vector<std::vector<xcb_rectangle_t>> rects;
  std::vector<Info> sprites;
  Picture now;
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::vector<std::vector<xcb_rectangle_t>> r1, r2;
    const std::vector<Info> s1 = SpriteOutlines(pid, r1);
    const Picture p1 = Grab(0, 0, ref.w, ref.h);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const std::vector<Info> s2 = SpriteOutlines(pid, r2);
    const Picture p2 = Grab(0, 0, ref.w, ref.h);
    bool same = s1.size() == s2.size() && p1.rgb == p2.rgb && r1.size() == r2.size();
    for (size_t i = 0; same && i < s1.size(); ++i)
      same = s1[i].id == s2[i].id && s1[i].x == s2[i].x && s1[i].y == s2[i].y &&
             s1[i].w == s2[i].w && s1[i].h == s2[i].h && r1[i].size() == r2[i].size();
    sprites = s2, rects = r2, now = p2;
    if (same) break;
  }
  if (!now.w) return 2;
  if (outFile) WritePpm((std::string(outFile) + ".raw.ppm").c_str(), now);
  std::vector<uint8_t> inside(size_t(ref.w) * ref.h, 0), ring(size_t(ref.w) * ref.h, 0);
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Info& s = sprites[i];
    for (const auto& r : rects[i])
      for (int y = s.y + r.y; y < s.y + r.y + r.height; ++y)
        for (int x = s.x + r.x; x < s.x + r.x + r.width; ++x)
          if (x >= 0 && y >= 0 && x < ref.w && y < ref.h) inside[size_t(y) * ref.w + x] = 1;
    for (int y = std::max(0, s.y - margin); y < std::min(ref.h, s.y + s.h + margin); ++y)
      for (int x = std::max(0, s.x - margin); x < std::min(ref.w, s.x + s.w + margin); ++x)
        ring[size_t(y) * ref.w + x] = 1;
  }
  long darker = 0;
  int worst = 0;
  for (int y = 0; y < ref.h; ++y)
    for (int x = 0; x < ref.w; ++x) {
      const size_t i = size_t(y) * ref.w + x;
      if (!ring[i] || inside[i]) continue;
      const int d = ref.Sum(x, y) - now.Sum(x, y);
      if (d <= 24) continue;
      ++darker;
      worst = std::max(worst, d);
      now.rgb[now.At(x, y)] = 255, now.rgb[now.At(x, y) + 1] = 0, now.rgb[now.At(x, y) + 2] = 255;
    }
  std::printf("%ld %d %zu\n", darker, worst, sprites.size());
  if (outFile) WritePpm(outFile, now);
  return 0;
}

int Watch(uint32_t pid, xcb_window_t panel, int x, int y, int w, int h, int timeoutMs,
          const char* outFile) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const Picture ref = Grab(x, y, w, h);
  if (!ref.w) return 2;
  std::vector<xcb_window_t> ws = WindowsOf(pid);
  auto walked = Clock::now();
  long looks = 0, worst = 0, worstMs = 0;
  Picture worstPic = ref;
  bool hidden = false;
  const int slack = 12;  // a compositor paints a frame or so after the move
  std::fprintf(stderr, "watching\n");
  std::vector<uint8_t> mask(size_t(w) * h);
  for (;;) {
    const auto now = Clock::now();
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
    if (ms > timeoutMs) break;
    if (now - walked > std::chrono::milliseconds(100)) {
      ws = WindowsOf(pid);
      walked = now;
      if (ws.empty()) break;  // the process is gone
    }
    const auto places = Places(ws);
    const Picture pic = Grab(x, y, w, h);
    if (!pic.w) break;
    ++looks;
    std::fill(mask.begin(), mask.end(), 0);
    bool panelShown = false;
    for (size_t i = 0; i < ws.size(); ++i) {
      if (!places[i] || !places[i]->viewable) continue;
      const Info& p = *places[i];
      if (p.id == panel) panelShown = true;
      for (int yy = std::max(y, p.y - slack); yy < std::min(y + h, p.y + p.h + slack); ++yy)
        for (int xx = std::max(x, p.x - slack); xx < std::min(x + w, p.x + p.w + slack); ++xx)
          mask[size_t(yy - y) * w + (xx - x)] = 1;
    }
    long changed = 0;
    for (int i = 0; i < w * h; ++i)
      if (mask[i] && std::memcmp(&pic.rgb[3 * i], &ref.rgb[3 * i], 3) != 0) ++changed;
    if (changed > worst) worst = changed, worstMs = ms, worstPic = pic;
    if (!panelShown) hidden = true;
    if (hidden && panelShown) break;
    if (!hidden && ms > 5000) break;  // no game started
  }
  std::printf("%ld %ld %ld%s\n", looks, worst, worstMs, hidden ? "" : " (the panel never hid)");
  if (outFile) WritePpm(outFile, worstPic);
  return 0;
}

bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t paren = line.rfind(')');
  return paren == std::string::npos || line.compare(paren, 3, ") Z") == 0;
}

int Listing(pid_t pid, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(g_c, g_root, XCB_CW_EVENT_MASK, &events);
  const xcb_atom_t dialog = Atom("_NET_WM_WINDOW_TYPE_DIALOG");
  const xcb_atom_t hidden[] = {Atom("_NET_WM_WINDOW_TYPE_DOCK"), Atom("_NET_WM_WINDOW_TYPE_DESKTOP"),
                               Atom("_NET_WM_WINDOW_TYPE_TOOLBAR"), Atom("_NET_WM_WINDOW_TYPE_MENU"),
                               Atom("_NET_WM_WINDOW_TYPE_SPLASH")};
  // The process's windows share the bits above the resource mask, also once destroyed.
  const uint32_t mask = xcb_get_setup(g_c)->resource_id_mask;
  std::optional<uint32_t> base;
  long changes = 0, shown = 0, gone = 0;
  std::vector<std::string> seen;
  std::unordered_map<xcb_window_t, bool> dialogs;  // by what the window was when last read
  auto atoms = [](const Reply<xcb_get_property_reply_t>& r) {
    std::vector<xcb_atom_t> v;
    if (r && r->format == 32) {
      const auto* a = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
      v.assign(a, a + xcb_get_property_value_length(r.get()) / 4);
    }
    return v;
  };
  auto look = [&] {
    auto list = Own(xcb_get_property_reply(
        g_c, xcb_get_property(g_c, 0, g_root, g_atoms.clientList, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (!list || list->format != 32) return;
    const auto* ws = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int n = xcb_get_property_value_length(list.get()) / 4;
    std::vector<xcb_get_property_cookie_t> pids, states, types;
    for (int i = 0; i < n; ++i) {
      pids.push_back(xcb_get_property(g_c, 0, ws[i], g_atoms.pid, XCB_ATOM_CARDINAL, 0, 1));
      states.push_back(xcb_get_property(g_c, 0, ws[i], g_atoms.netState, XCB_ATOM_ATOM, 0, 64));
      types.push_back(xcb_get_property(g_c, 0, ws[i], g_atoms.type, XCB_ATOM_ATOM, 0, 64));
    }
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    for (int i = 0; i < n; ++i) {
      auto p = Own(xcb_get_property_reply(g_c, pids[i], nullptr));
      auto st = Own(xcb_get_property_reply(g_c, states[i], nullptr));
      auto ty = Own(xcb_get_property_reply(g_c, types[i], nullptr));
      const char* what = nullptr;
      if (!p || p->type == XCB_ATOM_NONE) {
        // Gone: a window of the process's if it has the process's id bits.
        if (base && (ws[i] & ~mask) == *base && !dialogs[ws[i]]) what = "gone", ++gone;
      } else if (p->format == 32 && *static_cast<const uint32_t*>(xcb_get_property_value(p.get())) == uint32_t(pid)) {
        base = ws[i] & ~mask;
        const std::vector<xcb_atom_t> state = atoms(st), type = atoms(ty);
        const bool skip = std::find(state.begin(), state.end(), g_atoms.skipTaskbar) != state.end();
        const bool leftOut = std::find_first_of(type.begin(), type.end(), std::begin(hidden),
                                                std::end(hidden)) != type.end();
        const bool isDialog = std::find(type.begin(), type.end(), dialog) != type.end();
        dialogs[ws[i]] = isDialog;
        if (!skip && !leftOut && !isDialog) what = "shown", ++shown;
      }
      if (what && seen.size() < 8) {
        Info info;
        info.id = ws[i];
        ReadNames(info);
        char line[160];
        std::snprintf(line, sizeof line, "%ld %s 0x%x %s", ms, what, ws[i], info.type.c_str());
        seen.emplace_back(line);
      }
    }
  };
  // The process's windows are known by their id bits from its first listed one on.
  for (const xcb_window_t w : WindowsOf(uint32_t(pid))) base = w & ~mask;
  look();
  std::fprintf(stderr, "watching\n");
  pollfd fd{xcb_get_file_descriptor(g_c), POLLIN, 0};
  for (;;) {
    xcb_flush(g_c);
    bool changed = false;
    while (auto* e = xcb_poll_for_event(g_c)) {
      if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
          reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == g_atoms.clientList)
        changed = true;
      std::free(e);
    }
    if (xcb_connection_has_error(g_c)) break;
    // At its end the server destroys the process's windows before the window manager
    // lets them go: nothing of that counts.
    if (Ended(pid)) break;
    if (changed) {
      ++changes;
      const long before = gone, shownBefore = shown;
      const size_t kept = seen.size();
      look();
      // The process may be ending just now, its windows destroyed before it is a zombie.
      if (gone > before) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (Ended(pid)) {
          gone = before, shown = shownBefore;
          seen.resize(std::min(seen.size(), kept));
          break;
        }
      }
    }
    const long left = timeoutMs - long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           Clock::now() - start).count());
    if (left <= 0) break;
    poll(&fd, 1, int(std::min(left, 100L)));
  }
  std::printf("%ld %ld %ld\n", changes, shown, gone);
  for (const std::string& l : seen) std::printf("%s\n", l.c_str());
  return 0;
}

// The compositing manager's window, from the owner of _NET_WM_CM_S0; nothing if none.
int Cm() {
  auto r = Own(xcb_get_selection_owner_reply(
      g_c, xcb_get_selection_owner(g_c, Atom("_NET_WM_CM_S0")), nullptr));
  if (r && r->owner != XCB_WINDOW_NONE) std::printf("0x%x\n", r->owner);
  return 0;
}

// The window's bounding shape as a bitmap of its size; false if it is gone.
bool ShapeBitmap(xcb_window_t w, int& width, int& height, std::vector<char>& in) {
  auto g = Own(xcb_get_geometry_reply(g_c, xcb_get_geometry(g_c, w), nullptr));
  auto r = Own(xcb_shape_get_rectangles_reply(
      g_c, xcb_shape_get_rectangles(g_c, w, XCB_SHAPE_SK_BOUNDING), nullptr));
  if (!g || !r) return false;
  width = g->width;
  height = g->height;
  in.assign(size_t(width) * size_t(height), 0);
  const xcb_rectangle_t* rs = xcb_shape_get_rectangles_rectangles(r.get());
  for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r.get()); ++i)
    for (int y = std::max(0, int(rs[i].y)); y < std::min(height, rs[i].y + rs[i].height); ++y)
      for (int x = std::max(0, int(rs[i].x)); x < std::min(width, rs[i].x + rs[i].width); ++x)
        in[size_t(y) * size_t(width) + size_t(x)] = 1;
  return true;
}

int Outline(xcb_window_t w, int k) {
  int width = 0, height = 0;
  std::vector<char> in;
  if (k < 1 || !ShapeBitmap(w, width, height, in)) {
    std::fprintf(stderr, "window_probe: no window 0x%x\n", w);
    return 2;
  }
  if (width % k || height % k) {
    std::printf("window %dx%d is not a whole number of %dx%d blocks\n", width, height, k, k);
    return 1;
  }
  std::string out;
  for (int ly = 0; ly < height / k; ++ly) {
    std::string row;
    int start = -1;
    for (int lx = 0; lx <= width / k; ++lx) {
      bool on = false;
      if (lx < width / k) {
        int count = 0;
        for (int y = ly * k; y < ly * k + k; ++y)
          for (int x = lx * k; x < lx * k + k; ++x) count += in[size_t(y) * size_t(width) + size_t(x)];
        if (count != 0 && count != k * k) {
          std::printf("block %d,%d of %dx%d is partly in the shape (%d of %d pixels)\n", lx, ly,
                      k, k, count, k * k);
          return 1;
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
  std::printf("%s\n", out.c_str());
  return 0;
}

int Hits(xcb_window_t w, int ax, int ay, int aw, int ah) {
  int width = 0, height = 0;
  std::vector<char> in;
  auto t = Own(xcb_translate_coordinates_reply(
      g_c, xcb_translate_coordinates(g_c, w, g_root, 0, 0), nullptr));
  const xcb_window_t top = TopOf(w);
  if (!t || !top || !ShapeBitmap(w, width, height, in)) {
    std::fprintf(stderr, "window_probe: no window 0x%x\n", w);
    return 2;
  }
  long n[4] = {0, 0, 0, 0};  // in and hit, in and missed, out and hit, out and missed
  for (int y = ay; y < ay + ah; ++y)
    for (int x = ax; x < ax + aw; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < width && y < height &&
                          in[size_t(y) * size_t(width) + size_t(x)];
      xcb_warp_pointer(g_c, XCB_WINDOW_NONE, g_root, 0, 0, 0, 0, int16_t(t->dst_x + x),
                       int16_t(t->dst_y + y));
      auto r = Own(xcb_query_pointer_reply(g_c, xcb_query_pointer(g_c, g_root), nullptr));
      const bool hit = r && r->child == top;
      ++n[(inside ? 0 : 2) + (hit ? 0 : 1)];
    }
  std::printf("%ld %ld %ld %ld\n", n[0], n[1], n[2], n[3]);
  return 0;
}

std::string AtomName(xcb_atom_t a) {
  auto r = Own(xcb_get_atom_name_reply(g_c, xcb_get_atom_name(g_c, a), nullptr));
  return r ? std::string(xcb_get_atom_name_name(r.get()), size_t(xcb_get_atom_name_name_length(r.get())))
           : std::string();
}

std::vector<uint32_t> Cardinals(xcb_window_t w, xcb_atom_t prop) {
  auto r = Own(xcb_get_property_reply(g_c, xcb_get_property(g_c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                      nullptr));
  if (!r || r->format != 32) return {};
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

int Frame(xcb_window_t w) {
  auto g = Own(xcb_get_geometry_reply(g_c, xcb_get_geometry(g_c, w), nullptr));
  if (!g) return 2;
  bool fixed = true, ownExtras = false;
  std::string actions;
  const std::vector<uint32_t> allowed = Cardinals(w, Atom("_NET_WM_ALLOWED_ACTIONS"));
  for (uint32_t a : allowed) {
    std::string n = AtomName(a);
    if (n.rfind("_NET_WM_ACTION_", 0) == 0) n.erase(0, 15);
    if (n == "RESIZE" || n.rfind("MAXIMIZE", 0) == 0) fixed = false;
    if (n == "MINIMIZE") ownExtras = true;
    actions += (actions.empty() ? "" : ",") + n;
  }
  // Motif: flags, functions, decorations; functions bit 0 means all but those named.
  const std::vector<uint32_t> motif = Cardinals(w, Atom("_MOTIF_WM_HINTS"));
  uint32_t functions = 1, decorations = 1;
  if (motif.size() >= 3) {
    if (motif[0] & 1) functions = motif[1];
    if (motif[0] & 2) decorations = motif[2];
  }
  const uint32_t kResize = 2, kMinimize = 8, kMaximize = 16;
  if ((functions & 1) || (functions & (kResize | kMinimize | kMaximize))) fixed = false;
  if ((decorations & 1) || (decorations & (4 | 32 | 64))) fixed = false;  // handles, buttons
  // WM_NORMAL_HINTS: flags, x, y, w, h, min w, min h, max w, max h, ...
  const std::vector<uint32_t> n = Cardinals(w, XCB_ATOM_WM_NORMAL_HINTS);
  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  if (n.size() >= 9 && (n[0] & 16) && (n[0] & 32)) {
    minW = int(n[5]), minH = int(n[6]), maxW = int(n[7]), maxH = int(n[8]);
  }
  if (minW != g->width || maxW != g->width || minH != g->height || maxH != g->height) fixed = false;
  std::string type;
  for (uint32_t t : Cardinals(w, g_atoms.type)) {
    std::string name = AtomName(t);
    const size_t at = name.rfind('_');
    std::string word = at == std::string::npos ? name : name.substr(at + 1);
    for (char& ch : word) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    type += (type.empty() ? "" : ",") + word;
  }
  if (("," + type + ",").find(",dialog,") == std::string::npos) fixed = false;
  const std::vector<uint32_t> owner = Cardinals(w, XCB_ATOM_WM_TRANSIENT_FOR);
  std::printf("actions=%s motif=0x%x/0x%x size=%dx%d min=%dx%d max=%dx%d type=%s owner=0x%x\n",
              allowed.empty() ? "-" : actions.c_str(), functions, decorations, g->width,
              g->height, minW, minH, maxW, maxH, type.empty() ? "-" : type.c_str(),
              owner.empty() ? 0u : owner[0]);
  return !fixed ? 1 : ownExtras ? 3 : 0;
}

// Stacks the top-level of WINDOW directly above that of SIBLING, asking no window manager:
// for an unmanaged window, a cover that the window manager's stacking list never shows.
int Above(xcb_window_t w, xcb_window_t sibling) {
  const xcb_window_t top = TopOf(w), below = TopOf(sibling);
  if (!top || !below) {
    std::printf("no such window\n");
    return 1;
  }
  const uint32_t values[] = {below, XCB_STACK_MODE_ABOVE};
  auto err = Own(xcb_request_check(
      g_c, xcb_configure_window_checked(
               g_c, top, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values)));
  if (err) {
    std::printf("the server refused the restack (error %u)\n", unsigned(err->error_code));
    return 1;
  }
  std::printf("0x%x above 0x%x\n", top, below);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_probe screen | list PID | rects WINDOW | focus | grabbed |\n"
               "       outline WINDOW K | hits WINDOW X Y W H |\n"
               "       catch PID WxH YMIN YMAX TIMEOUT_MS | track PID WxH TIMEOUT_MS |\n"
               "       log PID TIMEOUT_MS |\n"
               "       tree | top WINDOW |\n"
               "       stacking PID XTERM | hit X Y | raise PID XTERM TIMEOUT_MS |\n"
               "       clients PID | listing PID TIMEOUT_MS | cm | frame WINDOW | shot FILE |\n"
               "       ring PID REF MARGIN [OUT] |\n"
               "       watch PID PANEL X Y W H TIMEOUT_MS OUT | above WINDOW SIBLING\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  g_c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(g_c)) {
    std::fprintf(stderr, "window_probe: cannot open the display\n");
    return 2;
  }
  g_root = xcb_setup_roots_iterator(xcb_get_setup(g_c)).data->root;
  g_out = g_c, g_outRoot = g_root;
  if (const char* output = std::getenv("WINDOW_PROBE_OUTPUT"); output && *output) {
    g_out = xcb_connect(output, nullptr);
    if (xcb_connection_has_error(g_out)) {
      std::fprintf(stderr, "window_probe: cannot open the output display %s\n", output);
      return 2;
    }
    g_outRoot = xcb_setup_roots_iterator(xcb_get_setup(g_out)).data->root;
  }
  g_atoms = {Atom("_NET_WM_PID"),       Atom("_NET_WM_NAME"),
             Atom("UTF8_STRING"),       Atom("_NET_WM_WINDOW_TYPE"),
             Atom("_NET_WORKAREA"),     Atom("WM_STATE"),
             Atom("_NET_CLIENT_LIST"),  Atom("_NET_WM_STATE"),
             Atom("_NET_WM_STATE_SKIP_TASKBAR"), Atom("_NET_ACTIVE_WINDOW")};
  int status = 2;
  int w = 0, h = 0;
  if (cmd == "screen" && argc == 2)
    status = Screen();
  else if (cmd == "list" && argc == 3)
    status = List(uint32_t(std::strtoul(argv[2], nullptr, 10)));
  else if (cmd == "rects" && argc == 3)
    status = Rects(xcb_window_t(std::strtoul(argv[2], nullptr, 0)));
  else if (cmd == "outline" && argc == 4)
    status = Outline(xcb_window_t(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]));
  else if (cmd == "hits" && argc == 7)
    status = Hits(xcb_window_t(std::strtoul(argv[2], nullptr, 0)), std::atoi(argv[3]),
                  std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  else if (cmd == "focus" && argc == 2)
    status = Focus();
  else if (cmd == "grabbed" && argc == 2)
    status = Grabbed();
  else if (cmd == "catch" && argc == 7 && std::sscanf(argv[3], "%dx%d", &w, &h) == 2)
    status = Catch(pid_t(std::atoi(argv[2])), w, h, std::atoi(argv[4]), std::atoi(argv[5]),
                   std::atoi(argv[6]));
  else if (cmd == "track" && argc == 5 && std::sscanf(argv[3], "%dx%d", &w, &h) == 2)
    status = Track(pid_t(std::atoi(argv[2])), w, h, std::atoi(argv[4]));
  else if (cmd == "log" && argc == 4)
    status = Log(uint32_t(std::atoi(argv[2])), std::atoi(argv[3]));
  else if (cmd == "listing" && argc == 4)
    status = Listing(pid_t(std::atoi(argv[2])), std::atoi(argv[3]));
  else if (cmd == "cm" && argc == 2)
    status = Cm();
  else if (cmd == "tree" && argc == 2)
    status = Tree();
  else if (cmd == "top" && argc == 3)
    status = (std::printf("0x%x\n", TopOf(xcb_window_t(std::strtoul(argv[2], nullptr, 0)))), 0);
  else if (cmd == "stacking" && argc == 4)
    status = Stacking(uint32_t(std::atoi(argv[2])), xcb_window_t(std::strtoul(argv[3], nullptr, 0)));
  else if (cmd == "hit" && argc == 4)
    status = Hit(std::atoi(argv[2]), std::atoi(argv[3]));
  else if (cmd == "raise" && (argc == 5 || argc == 6))
    status = Raise(uint32_t(std::atoi(argv[2])), xcb_window_t(std::strtoul(argv[3], nullptr, 0)),
                   std::atoi(argv[4]), argc == 6 ? argv[5] : nullptr);
  else if (cmd == "clients" && argc == 3)
    status = Clients(uint32_t(std::atoi(argv[2])));
  else if (cmd == "frame" && argc == 3)
    status = Frame(xcb_window_t(std::strtoul(argv[2], nullptr, 0)));
  else if (cmd == "shot" && argc == 3)
    status = Shot(argv[2]);
  else if (cmd == "ring" && (argc == 5 || argc == 6))
    status = Ring(uint32_t(std::atoi(argv[2])), argv[3], std::atoi(argv[4]),
                  argc == 6 ? argv[5] : nullptr);
  else if (cmd == "watch" && argc == 10)
    status = Watch(uint32_t(std::atoi(argv[2])), xcb_window_t(std::strtoul(argv[3], nullptr, 0)),
                   std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                   std::atoi(argv[7]), std::atoi(argv[8]), argv[9]);
  else if (cmd == "above" && argc == 4)
    status = Above(xcb_window_t(std::strtoul(argv[2], nullptr, 0)),
                   xcb_window_t(std::strtoul(argv[3], nullptr, 0)));
  else
    status = Usage();
  std::fflush(stdout);
  if (g_out != g_c) xcb_disconnect(g_out);
  xcb_disconnect(g_c);
  return status;
}
