// Raising the xterm over the sprites and timing their way back above it.
#include "tools/window_probe/raise.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tools/common/xcb/tree.h"
#include "tools/window_probe/stacking.h"

namespace probe {

namespace {
const char* const kWays[] = {"activated", "raised by its client", "its frame raised", "clicked"};
}  // namespace

std::string RaiseVerdict::Text() const {
  if (way < 0)
    return "the xterm stays below the sprites when activated, raised by its client, "
           "its frame raised or clicked";
  return std::string("xterm ") + kWays[way] + "; sprites " +
         (back ? "above it again" : "still under it") + " after " + std::to_string(ms) + " ms";
}

RaiseVerdict CheckRaise(Session& s, uint32_t pid, xcb_window_t xterm, int timeoutMs,
                        const char* clickCmd) {
  using Clock = std::chrono::steady_clock;
  xcb_connection_t* c = s.X().Get();
  const xcb_window_t frame = xh::TopLevelOf(s.X(), xterm);
  RaiseVerdict v;
  v.timeoutMs = timeoutMs;
  // Whether the xterm's frame is above any sprite (covering) or below all of them.
  auto xtermAbove = [&]() -> std::optional<bool> {
    const std::vector<Level> st = Stack(s);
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
  ev.type = s.X().Atom("_NET_ACTIVE_WINDOW");
  ev.data.data32[0] = 2;  // from a pager: window managers honour it without asking
  ev.data.data32[1] = XCB_CURRENT_TIME;
  // Three ways another program brings a window up, gentlest first: activating it through
  // the window manager, the client's own restack request, restacking the frame outright.
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  Clock::time_point raised;
  for (int way = 0;; ++way) {
    if (way == 4 || (way == 3 && !clickCmd)) return v;
    if (way == 3) {
      if (std::system(clickCmd) != 0) continue;
    } else if (way == 0)
      xcb_send_event(c, 0, s.X().Root(),
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&ev));
    else if (way == 1)
      xcb_configure_window(c, xterm, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    else if (const xcb_window_t top = TopSprite(s, pid)) {
      // Directly over the sprites, still under the docks: a raise to the very top would put
      // it where no sprite may follow.
      const uint32_t over[] = {top, XCB_STACK_MODE_ABOVE};
      xcb_configure_window(c, frame, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                           over);
    }
    xcb_flush(c);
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
      v.way = way;
      break;
    }
  }
  for (;;) {
    const auto a = xtermAbove();
    v.ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - raised).count();
    if (a && !*a) {
      v.back = true;
      return v;
    }
    if (v.ms > 3000) return v;
  }
}

}  // namespace probe
