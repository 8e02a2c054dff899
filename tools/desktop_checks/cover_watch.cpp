// The looks of the cover watch: the shapes from the X server, the pixels from the output
// display, both measured against the strip and the primary monitor.
#include "cover_watch.h"

#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "expect.h"
#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/reply.h"
#include "tools/window_probe/pictures.h"

namespace desktop_checks {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSlack = 12;  // a compositor paints a frame or so after the move
constexpr long kNoGameMs = 15000;

bool Is(const xh::Box& b, Size s) { return b.w == s.w && b.h == s.h; }
bool Across(const xh::Box& b, int floor) { return b.y + b.h > floor; }

// Where the compositor draws outlines late the game cuts a sprite at the floor by its
// size: such a window stands for the whole sprite, down from its top, so that its moment
// is known and the screen is looked at where the rest of it would show.
xh::Box Whole(const xh::Box& b, int floor) {
  for (Size s : {kFigure, kButton, kParticle})
    if (b.w == s.w && b.h < s.h && b.y + b.h == floor) return {b.x, b.y, s.w, s.h};
  return b;
}

// A part of the screen and its picture at the first look.
struct Region {
  xh::Box box;
  probe::Picture ref;
};

// The screen less the primary monitor: the bands above, below, left and right of it.
std::vector<xh::Box> OffPrimary(const xh::Box& screen, const xh::Box& primary) {
  const xh::Box in = Meet(screen, primary);
  if (!Area(in)) return {screen};
  std::vector<xh::Box> out;
  const int right = in.x + in.w, bottom = in.y + in.h;
  for (const xh::Box& b : {xh::Box{screen.x, screen.y, screen.w, in.y - screen.y},
                           xh::Box{screen.x, bottom, screen.w, screen.y + screen.h - bottom},
                           xh::Box{screen.x, in.y, in.x - screen.x, in.h},
                           xh::Box{right, in.y, screen.x + screen.w - right, in.h}})
    if (Area(b)) out.push_back(b);
  return out;
}

// Pixels under the sprites (their boxes and the slack around them) inside the region that
// differ from its first picture. The strip's look goes to `whole` when asked.
long Changed(probe::Session& s, const Region& r, const std::vector<xh::Box>& sprites,
             probe::Picture* whole) {
  std::vector<xh::Box> masks;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const xh::Box& b : sprites) {
    const xh::Box m = Meet({b.x - kSlack, b.y - kSlack, b.w + 2 * kSlack, b.h + 2 * kSlack}, r.box);
    if (!Area(m)) continue;
    masks.push_back(m);
    x0 = std::min(x0, m.x), y0 = std::min(y0, m.y);
    x1 = std::max(x1, m.x + m.w), y1 = std::max(y1, m.y + m.h);
  }
  if (masks.empty()) return 0;
  const probe::Picture pic = probe::Grab(s, x0, y0, x1 - x0, y1 - y0);
  if (!pic.w) return 0;
  long changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const bool under = std::any_of(masks.begin(), masks.end(), [&](const xh::Box& m) {
        return x >= m.x && x < m.x + m.w && y >= m.y && y < m.y + m.h;
      });
      const int at = pic.At(x - x0, y - y0), was = r.ref.At(x - r.box.x, y - r.box.y);
      if (under && std::memcmp(&pic.rgb[at], &r.ref.rgb[was], 3) != 0) ++changed;
    }
  if (whole) {
    *whole = r.ref;
    for (int y = y0; y < y1; ++y)
      std::memcpy(&whole->rgb[whole->At(x0 - r.box.x, y - r.box.y)], &pic.rgb[pic.At(0, y - y0)],
                  size_t(x1 - x0) * 3);
  }
  return changed;
}

// The shown windows' bounding shapes on the screen: pixels in the strip and off the primary.
void ShapePixels(probe::Session& s, const std::vector<xh::Place>& shown, const CoverPlace& at,
                 CoverTally& look) {
  xcb_connection_t* c = s.X().Get();
  std::vector<xcb_shape_get_rectangles_cookie_t> asked;
  for (const xh::Place& p : shown)
    asked.push_back(xcb_shape_get_rectangles(c, p.id, XCB_SHAPE_SK_BOUNDING));
  for (size_t i = 0; i < shown.size(); ++i) {
    auto r = xh::Own(xcb_shape_get_rectangles_reply(c, asked[i], nullptr));
    if (!r) continue;  // gone since
    const xcb_rectangle_t* rs = xcb_shape_get_rectangles_rectangles(r.get());
    const int n = xcb_shape_get_rectangles_rectangles_length(r.get());
    long wrong = 0;
    for (int k = 0; k < n; ++k) {
      const xh::Box b{shown[i].box.x + rs[k].x, shown[i].box.y + rs[k].y, rs[k].width,
                      rs[k].height};
      // The server shows a bounding shape only inside the window.
      const xh::Box seen = Meet(Meet(b, shown[i].box), at.screen);
      const long in = Area(Meet(seen, at.strip)), off = Area(seen) - Area(Meet(seen, at.primary));
      look.stripShape += in;
      look.offShape += off;
      wrong += in + off;
    }
    if (wrong) {
      const xh::Box& b = shown[i].box;
      look.worstWhat += (look.worstWhat.empty() ? "" : " ") + std::to_string(b.w) + "x" +
                        std::to_string(b.h) + "+" + std::to_string(b.x) + "+" +
                        std::to_string(b.y) + ":" + std::to_string(wrong);
    }
  }
}

}  // namespace

void CoverTally::Add(const CoverTally& look, long ms) {
  ++looks;
  const long was = stripShape + offShape + stripShot + offShot;
  stripShape = std::max(stripShape, look.stripShape);
  offShape = std::max(offShape, look.offShape);
  stripShot = std::max(stripShot, look.stripShot);
  offShot = std::max(offShot, look.offShot);
  if (look.stripShape + look.offShape + look.stripShot + look.offShot > was) {
    worstMs = ms;
    worstWhat = look.worstWhat;
  }
}

void CoverTally::Merge(const CoverTally& o) {
  looks += o.looks;
  if (o.stripShape + o.offShape + o.stripShot + o.offShot >
      stripShape + offShape + stripShot + offShot) {
    worstMs = o.worstMs;
    worstWhat = o.worstWhat;
  }
  stripShape = std::max(stripShape, o.stripShape);
  offShape = std::max(offShape, o.offShape);
  stripShot = std::max(stripShot, o.stripShot);
  offShot = std::max(offShot, o.offShot);
}

std::string CoverTally::Text(bool pictures) const {
  std::string t = "shapes: " + std::to_string(stripShape) + " px in the taskbar, " +
                  std::to_string(offShape) + " off the primary; ";
  t += pictures ? "screen: " + std::to_string(stripShot) + " px changed in the taskbar, " +
                      std::to_string(offShot) + " off the primary; "
                : "no picture of the screen; ";
  t += "worst of " + std::to_string(looks) + " looks";
  if (worstMs >= 0) t += " at " + std::to_string(worstMs) + " ms";
  if (!worstWhat.empty()) t += " (" + worstWhat + ")";
  return t;
}

void CoverWatch::Merge(const CoverWatch& o) {
  for (int m = 0; m < kMoments; ++m) moments[m].Merge(o.moments[m]);
  all.Merge(o.all);
  figureSinks += o.figureSinks;
  floorBursts += o.floorBursts;
  hidden = hidden || o.hidden;
  managed = managed || o.managed;
  back = back || o.back;
}

std::optional<CoverWatch> WatchCover(probe::Session& s, uint32_t pid, const CoverPlace& at,
                                     int timeoutMs, const std::string& outPpm,
                                     void (*watching)()) {
  const auto start = Clock::now();
  auto msNow = [&] {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  };
  std::vector<xcb_window_t> ws = xh::WindowsOfPid(s.X(), pid);
  for (; ws.empty(); ws = xh::WindowsOfPid(s.X(), pid)) {  // a program just started
    if (msNow() > kNoGameMs) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::vector<Region> off;
  std::optional<Region> strip;
  if (at.pictures) {
    if (Area(at.strip)) strip = Region{at.strip, probe::Grab(s, at.strip.x, at.strip.y, at.strip.w, at.strip.h)};
    for (const xh::Box& b : OffPrimary(at.screen, at.primary))
      off.push_back({b, probe::Grab(s, b.x, b.y, b.w, b.h)});
    if ((strip && !strip->ref.w) ||
        std::any_of(off.begin(), off.end(), [](const Region& r) { return !r.ref.w; }))
      return std::nullopt;
  }
  // A window made or mapped is looked for at once: a game makes its figure at the rise.
  xcb_connection_t* c = s.X().Get();
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, s.X().Root(), XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  if (watching) watching();  // the caller may now press
  CoverWatch v;
  probe::Picture worst = strip ? strip->ref : probe::Picture{}, now;
  // Where the figure and the push-button stand once risen: a sink goes down from there
  // (the button stands a row into the floor all game long).
  std::optional<int> restFigure, restButton;
  bool seenPanel = false;
  auto walked = Clock::now();
  for (;;) {
    const long ms = msNow();
    if (ms > timeoutMs) break;
    bool made = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      const uint8_t type = e->response_type & 0x7f;
      made = made || type == XCB_CREATE_NOTIFY || type == XCB_MAP_NOTIFY ||
             type == XCB_REPARENT_NOTIFY;
      std::free(e);
    }
    if (made || Clock::now() - walked > std::chrono::milliseconds(100)) {
      ws = xh::WindowsOfPid(s.X(), pid);
      walked = Clock::now();
      if (ws.empty()) break;  // the process is gone
    }
    // The places are read before the shapes and again after: the game moves and reshapes
    // between them, and a shape read against another step's place would be no state the
    // server ever held. Each step's requests reach the server together.
    std::vector<xh::Place> shown;
    std::vector<xh::Box> boxes;
    CoverTally look;
    for (int tries = 0; tries < 20; ++tries) {
      shown.clear();
      boxes.clear();
      look = CoverTally{};
      for (const auto& p : xh::Places(s.X(), ws))
        if (p && p->viewable) shown.push_back(*p), boxes.push_back(p->box);
      ShapePixels(s, shown, at, look);
      std::vector<xh::Box> again;
      for (const auto& p : xh::Places(s.X(), ws))
        if (p && p->viewable) again.push_back(p->box);
      if (again == boxes) break;
    }
    for (xh::Box& b : boxes) b = Whole(b, at.floor);
    if (strip) look.stripShot = Changed(s, *strip, boxes, &now);
    for (const Region& r : off) look.offShot += Changed(s, r, boxes, nullptr);

    for (const xh::Place& p : shown)
      if (!p.overrideRedirect && (Is(p.box, kFigure) || Is(p.box, kParticle))) v.managed = true;
    bool panel = false, moment[kMoments] = {};
    for (const xh::Box& b : boxes)
      if (!restFigure && Is(b, kFigure) && b.y <= at.floor - b.h) {
        restFigure = b.y;
        for (const xh::Box& o : boxes)
          if (Is(o, kButton)) restButton = o.y;
      }
    for (const xh::Box& b : boxes) {
      panel = panel || Is(b, kPanel);
      const bool figure = Is(b, kFigure), button = Is(b, kButton);
      if ((figure || button) && Across(b, at.floor)) {
        const std::optional<int>& rest = figure ? restFigure : restButton;
        if (!restFigure) moment[kRising] = true;
        else if (b.y > rest.value_or(at.floor - b.h)) moment[kSinking] = true, v.figureSinks += figure;
      }
      if (Is(b, kBomb) && Area(Meet(b, at.screen))) moment[kFlight] = true;
      if (Is(b, kParticle)) moment[kBurst] = true;
    }
    if (moment[kBurst] && std::any_of(boxes.begin(), boxes.end(), [&](const xh::Box& b) {
          return Is(b, kParticle) && Across(b, at.floor);
        }))
      ++v.floorBursts;
    if (strip && look.stripShot > v.all.stripShot) worst = now;
    v.all.Add(look, ms);
    for (int m = 0; m < kMoments; ++m)
      if (moment[m]) v.moments[m].Add(look, ms);
    seenPanel = seenPanel || panel;
    if (seenPanel && !panel) v.hidden = true;  // a program just started shows it later
    if (v.hidden && panel) {
      v.back = true;
      break;
    }
    if (!v.hidden && ms > kNoGameMs) break;
    // A step of the game's is 2 ms at the least: a look each millisecond sees every one
    // and leaves the desktops side by side their share of the machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!outPpm.empty() && worst.w) probe::WritePpm(outPpm.c_str(), worst);
  return v;
}

}  // namespace desktop_checks
