// Watching the panel's strip of the screen through a game's start.
#include "tools/window_probe/watch.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/tree.h"
#include "tools/window_probe/pictures.h"

namespace probe {

// Measures how much a strip of the screen departs from a reference picture taken at the start,
// counting just the pixels near one process's viewable windows. Each round reads the windows'
// places, grabs the strip, marks the covered pixels and compares them, keeping the worst count
// with its time and picture. The rounds end once the panel has gone and come back, or on a
// timeout, a failed grab or the end of the process, and Text turns the outcome into one line.
std::string StripWatch::Text() const {
  return std::to_string(looks) + " " + std::to_string(worst) + " " + std::to_string(worstMs) +
         (hidden ? "" : " (the panel never hid)");
}

std::optional<StripWatch> WatchStrip(Session& s, uint32_t pid, xcb_window_t panel, int x, int y,
                                     int w, int h, int timeoutMs, const char* outFile,
                                     void (*watching)()) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const Picture ref = Grab(s, x, y, w, h);
  // Only this first grab can give nullopt; a grab that fails later ends the loop and keeps the
  // figures so far.
  if (!ref.w) return std::nullopt;
  std::vector<xcb_window_t> ws = xh::WindowsOfPid(s.X(), pid);
  auto walked = Clock::now();
  StripWatch v;
  // Starting from the reference means OUT still gets a picture when no look differs.
  Picture worstPic = ref;
  const int slack = 12;  // a compositor paints a frame or so after the move
  if (watching) watching();
  std::vector<uint8_t> mask(size_t(w) * h);
  for (;;) {
    const auto now = Clock::now();
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
    if (ms > timeoutMs) break;
    if (now - walked > std::chrono::milliseconds(100)) {
      ws = xh::WindowsOfPid(s.X(), pid);
      walked = now;
      if (ws.empty()) break;  // the process is gone
    }
    const auto places = xh::Places(s.X(), ws);
    const Picture pic = Grab(s, x, y, w, h);
    if (!pic.w) break;
    ++v.looks;
    std::fill(mask.begin(), mask.end(), 0);
    bool panelShown = false;
    for (const auto& p : places) {
      if (!p || !p->viewable) continue;
      const xh::Box& b = p->box;
      if (p->id == panel) panelShown = true;
      // The grown box is clipped to the strip, so the mask index stays in range: with y=0, h=40
      // and a box at b.y=30, b.h=100, rows 18 to 39 are marked.
      for (int yy = std::max(y, b.y - slack); yy < std::min(y + h, b.y + b.h + slack); ++yy)
        for (int xx = std::max(x, b.x - slack); xx < std::min(x + w, b.x + b.w + slack); ++xx)
          mask[size_t(yy - y) * w + (xx - x)] = 1;
    }
    long changed = 0;
    for (int i = 0; i < w * h; ++i)
      if (mask[i] && std::memcmp(&pic.rgb[3 * i], &ref.rgb[3 * i], 3) != 0) ++changed;
    if (changed > v.worst) v.worst = changed, v.worstMs = ms, worstPic = pic;
    if (!panelShown) v.hidden = true;
    // True only if an earlier look missed the panel, since this look cannot both show it and set
    // hidden.
    if (v.hidden && panelShown) break;
    if (!v.hidden && ms > 5000) break;  // no game started
  }
  if (outFile) WritePpm(outFile, worstPic);
  return v;
}

}  // namespace probe
