// Each move leaves every button and key it pressed released again, so that any grab left
// after it is someone else's.
#include "actions.h"

#include <signal.h>

#include <algorithm>
#include <vector>

#include "tools/common/xcb/reply.h"
#include "tools/desktop_checks/geometry.h"
#include "tools/desktop_checks/run.h"
#include "tools/desktop_checks/until.h"
#include "tools/desktop_checks/wm_message.h"

namespace hostile {
namespace {

using desktop_checks::Pause;

}  // namespace

std::string Actions::Target::Text() const {
  return " on " + (w ? std::to_string(w) + "x" + std::to_string(h) + " " : std::string("the root ")) +
         desktop_checks::Hex(id) + " at " + std::to_string(x) + "," + std::to_string(y);
}

std::string Actions::Count(const std::string& name) {
  ++counts_[name];
  return name;
}

std::optional<Actions::Target> Actions::Sprite(pid_t game) {
  // Only what shows on the screen: a press at a sprite off its edge lands on the desktop
  // at the edge instead, past the care desktop presses take (AfterDesktopPress).
  xh::Connection& x = s_.X();
  const xh::Box screen{0, 0, x.Screen().width_in_pixels, x.Screen().height_in_pixels};
  std::vector<xh::WindowRecord> shown;
  for (xh::WindowRecord r : server_.Windows(game)) {
    const int x0 = std::max(r.box.x, 0), y0 = std::max(r.box.y, 0);
    const int x1 = std::min(r.box.x + r.box.w, screen.w), y1 = std::min(r.box.y + r.box.h, screen.h);
    if (!r.mapped || x1 <= x0 || y1 <= y0) continue;
    r.box = {x0, y0, x1 - x0, y1 - y0};
    shown.push_back(r);
  }
  if (shown.empty()) return std::nullopt;
  const xh::WindowRecord& r = shown[size_t(Uniform(0, int(shown.size()) - 1))];
  Target t{r.id, r.box.x + r.box.w / 2, r.box.y + r.box.h / 2, r.box.w, r.box.h};
  // Half the time the middle, which a shaped sprite holds; else anywhere in its box.
  if (Uniform(0, 1)) {
    // The start panel's exit tile only now and then: each press there ends the process, which
    // would then never live long enough to show a leak.
    const bool panel = r.box.w == desktop_checks::kPanel.w && r.box.h == desktop_checks::kPanel.h;
    do {
      t.x = r.box.x + Uniform(0, r.box.w - 1);
      t.y = r.box.y + Uniform(0, r.box.h - 1);
    } while (panel && t.x - r.box.x >= desktop_checks::kExitTile.dx - 12 && Uniform(0, 49));
  }
  return t;
}

// A point where nothing but the root is under the pointer: not a panel, not a sprite.
std::optional<Actions::Target> Actions::Desktop() {
  xh::Connection& x = s_.X();
  xcb_connection_t* c = x.Get();
  const int w = x.Screen().width_in_pixels, h = x.Screen().height_in_pixels;
  for (int i = 0; i < 8; ++i) {
    const Target t{x.Root(), Uniform(0, w - 1), Uniform(0, h - 1)};
    input_.MoveTo(t.x, t.y);
    auto r = xh::Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, x.Root()), nullptr));
    if (r && r->child == XCB_WINDOW_NONE) return t;
  }
  return std::nullopt;
}

bool Actions::OnTarget(const Target& t) {
  xh::Connection& x = s_.X();
  xcb_connection_t* c = x.Get();
  input_.MoveTo(t.x, t.y);
  auto r = xh::Own(xcb_query_pointer_reply(c, xcb_query_pointer(c, x.Root()), nullptr));
  if (!r) return false;
  if (t.id == x.Root()) return r->child == XCB_WINDOW_NONE;
  return r->child != XCB_WINDOW_NONE && r->child == server_.Top(t.id);
}

// The window managers' root menus (buttons 1 to 3 on icewm, openbox, fluxbox) are closed at
// once: left open, a later press could choose one of their items, such as the session's end.
void Actions::AfterDesktopPress(int button) {
  if (button <= 3) {
    Pause(30);
    input_.Key(desktop_checks::kKeyEscape);
  }
}

std::string Actions::Click(const Target& t, const char* where) {
  const int b = Button();
  if (!OnTarget(t)) return Count("off-target");
  input_.Click(t.x, t.y, b);
  if (t.id == s_.X().Root()) AfterDesktopPress(b);
  return Count(std::string("click-") + where + "-" + std::to_string(b));
}

std::string Actions::Chord(const Target& t) {
  const int a = Uniform(1, 3);
  int b = Uniform(1, 3);
  if (b == a) b = a % 3 + 1;
  if (!OnTarget(t)) return Count("off-target");
  input_.Press(a);
  Pause(Uniform(0, 40));
  input_.Press(b);
  Pause(Uniform(0, 80));
  // Released in either order, as two fingers let go.
  if (Uniform(0, 1)) {
    input_.Release(a);
    input_.Release(b);
  } else {
    input_.Release(b);
    input_.Release(a);
  }
  if (t.id == s_.X().Root()) AfterDesktopPress(1);
  return Count("chord-" + std::to_string(a) + "+" + std::to_string(b));
}

// Pressed on a sprite, moved far in steps (to the screen's edges and past them, which the
// server holds at the edge) and released elsewhere.
std::string Actions::Drag(const Target& t) {
  xh::Connection& x = s_.X();
  const int w = x.Screen().width_in_pixels, h = x.Screen().height_in_pixels;
  const int b = Uniform(1, 3);
  if (!OnTarget(t)) return Count("off-target");
  input_.Press(b);
  const int steps = Uniform(3, 12);
  for (int i = 0; i < steps; ++i) {
    // Past the edges the server holds the pointer at them; the corners are left alone,
    // where desktops keep actions of their own (GNOME's overview).
    const int tx = std::clamp(Uniform(-60, w + 60), 0, w - 1);
    int ty = std::clamp(Uniform(-60, h + 60), 0, h - 1);
    if ((tx < 10 || tx >= w - 10) && (ty < 10 || ty >= h - 10)) ty = h / 2;
    input_.MoveTo(tx, ty);
    Pause(Uniform(5, 40));
  }
  input_.Release(b);
  return Count("drag-" + std::to_string(b));
}

// Tens of clicks in about a second at one place.
std::string Actions::Repeat(const Target& t) {
  const int b = Button(), n = Uniform(15, 40);
  for (int i = 0; i < n; ++i) {
    // The sprite may have moved away since the last press.
    if (!OnTarget(t)) {
      if (i && t.id == s_.X().Root()) AfterDesktopPress(b);  // a menu the last press opened
      return Count(i ? "repeat-cut" : "off-target");
    }
    input_.Press(b);
    Pause(Uniform(2, 10));
    input_.Release(b);
    Pause(Uniform(2, 20));
  }
  if (t.id == s_.X().Root()) AfterDesktopPress(b);
  return Count("repeat-" + std::to_string(b));
}

// A second copy must step aside at once, with status 0, and bring up no window of its own.
std::string Actions::SecondCopy(pid_t game) {
  if (desktop_checks::Ended(game, nullptr)) return Count("pause");
  const pid_t p = desktop_checks::Start({build + "/yokeyoke"}, "", "");
  int status = -1;
  if (!desktop_checks::Until(5, [&] { return desktop_checks::Ended(p, &status); })) {
    desktop_checks::Stop(p);
    // A game that ended (a close just before) as the copy started leaves it the first.
    if (desktop_checks::Ended(game, nullptr)) return Count("second-copy-became-first");
    if (secondCopyFault.empty()) secondCopyFault = "a second copy still ran 5 s after its start";
  } else if (status != 0 && secondCopyFault.empty()) {
    secondCopyFault = "a second copy ended with status " + std::to_string(status);
  }
  return Count("second-copy");
}

std::string Actions::Play(pid_t game) {
  const int roll = Uniform(0, 99);
  if (roll < 2) return SecondCopy(game);
  if (roll < 7) {
    Pause(Uniform(50, 600));
    return Count("pause");
  }
  // A press on the start zone starts a game (or, on the right, the menu), so that the
  // sprites of play are there to be pressed too.
  const bool desktop = roll < 22;
  std::optional<Target> t = desktop ? Desktop() : Sprite(game);
  if (!t) return Count(desktop ? "no-desktop-point" : "no-sprite");
  const char* where = desktop ? "desktop" : "sprite";
  if (roll < 60) return Click(*t, where) + t->Text();
  if (roll < 75) return Chord(*t) + t->Text();
  if (roll < 90) return (desktop ? Click(*t, where) : Drag(*t)) + t->Text();
  return Repeat(*t) + t->Text();
}

std::string Actions::DeleteWindow(pid_t game) {
  const std::optional<Target> t = Sprite(game);
  if (!t) return Count("no-sprite");
  xh::Connection& x = s_.X();
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = t->id;
  m.type = x.Atom("WM_PROTOCOLS");
  m.data.data32[0] = x.Atom("WM_DELETE_WINDOW");
  m.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(x.Get(), 0, t->id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
  x.Sync();
  return Count("close-wm-delete") + t->Text();
}

std::string Actions::NetClose(pid_t game) {
  const std::optional<Target> t = Sprite(game);
  if (!t) return Count("no-sprite");
  desktop_checks::AskWindowManager(s_.X(), t->id, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
  return Count("close-net-close") + t->Text();
}

// The focus given to a sprite as a pager would (the window manager's active window, and the
// server's focus), then the window manager's close key.
std::string Actions::AltF4(pid_t game) {
  const std::optional<Target> t = Sprite(game);
  if (!t) return Count("no-sprite");
  xh::Connection& x = s_.X();
  desktop_checks::AskWindowManager(x, t->id, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0});
  xcb_set_input_focus(x.Get(), XCB_INPUT_FOCUS_POINTER_ROOT, t->id, XCB_CURRENT_TIME);
  x.Sync();
  Pause(100);
  // Only where the focus is the game's: Alt+F4 elsewhere would close another program.
  xcb_connection_t* c = x.Get();
  auto f = xh::Own(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  bool ours = false;
  if (f && f->focus > XCB_INPUT_FOCUS_POINTER_ROOT)
    for (const xh::WindowRecord& r : server_.Windows(game))
      if (r.id == f->focus || server_.Top(r.id) == server_.Top(f->focus)) ours = true;
  if (!ours) return Count("alt-f4-unfocused");
  input_.MoveTo(t->x, t->y);
  input_.KeyDown(desktop_checks::kKeyAlt);
  input_.Key(desktop_checks::kKeyF4);
  input_.KeyUp(desktop_checks::kKeyAlt);
  return Count("close-alt-f4") + t->Text();
}

std::string Actions::Close(pid_t game) {
  switch (Uniform(0, 2)) {
    case 0: return DeleteWindow(game);
    case 1: return NetClose(game);
    default: return AltF4(game);
  }
}

}  // namespace hostile
