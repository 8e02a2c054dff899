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
//   window_probe catch PID WxH YMIN YMAX TIMEOUT_MS
//       Runs the process in short slices (SIGSTOP, look, SIGCONT) until a viewable
//       window of it of that size has its top in [YMIN, YMAX], then leaves the process
//       stopped and prints the window's line. Exits 3 if the window is first seen above
//       YMIN (it rose past the band), 1 on timeout. Each look happens while the process
//       stands still, so a fast move cannot slip between two looks. Writes "watching"
//       to stderr once it looks.
//
// A window's line: "0xID MAP X Y W H PIXELS RECTS TYPE TITLE", MAP "viewable" or
// "unmapped", X and Y on the root, PIXELS the area of the bounding shape inside the
// window, TYPE the last words of its _NET_WM_WINDOW_TYPE atoms in lower case, joined by
// commas ("-" if none), TITLE its _NET_WM_NAME or WM_NAME (may be empty).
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

xcb_atom_t Atom(const char* name) {
  auto r = Own(xcb_intern_atom_reply(
      g_c, xcb_intern_atom(g_c, 0, uint16_t(std::strlen(name)), name), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms {
  xcb_atom_t pid, netName, utf8, type, workArea;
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

int Usage() {
  std::fprintf(stderr,
               "usage: window_probe screen | list PID | rects WINDOW | focus | grabbed |\n"
               "       catch PID WxH YMIN YMAX TIMEOUT_MS\n");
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
  g_atoms = {Atom("_NET_WM_PID"), Atom("_NET_WM_NAME"), Atom("UTF8_STRING"),
             Atom("_NET_WM_WINDOW_TYPE"), Atom("_NET_WORKAREA")};
  int status = 2;
  int w = 0, h = 0;
  if (cmd == "screen" && argc == 2)
    status = Screen();
  else if (cmd == "list" && argc == 3)
    status = List(uint32_t(std::strtoul(argv[2], nullptr, 10)));
  else if (cmd == "rects" && argc == 3)
    status = Rects(xcb_window_t(std::strtoul(argv[2], nullptr, 0)));
  else if (cmd == "focus" && argc == 2)
    status = Focus();
  else if (cmd == "grabbed" && argc == 2)
    status = Grabbed();
  else if (cmd == "catch" && argc == 7 && std::sscanf(argv[3], "%dx%d", &w, &h) == 2)
    status = Catch(pid_t(std::atoi(argv[2])), w, h, std::atoi(argv[4]), std::atoi(argv[5]),
                   std::atoi(argv[6]));
  else
    status = Usage();
  std::fflush(stdout);
  xcb_disconnect(g_c);
  return status;
}
