/*
 * Compares the game's globals with what the headless backend records and calls Fail at the first
 * mismatch. Always holds the checks that must stand even in the middle of a pass, so the soak also
 * runs it from the pump; the other three entry points start with it and add what holds only at
 * their moment. Order matters in places, since a later check may rely on what an earlier one has
 * ruled out.
 */
#include "invariants.h"

#include <array>
#include <cstdlib>
#include <string>

#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "failure.h"
#include "game/main_loop.h"
#include "game_windows.h"
#include "panels/panels.h"

namespace soak::check {
namespace {

using plat::headless::WindowState;

constexpr std::array<std::string_view, 8> kScenes{
    taro::kPowerOn, taro::kResetScr, taro::kInit, taro::kWait,
    taro::kPush,    taro::kMovie,    taro::kEnd,  taro::kComplete};

// Null both for a window that is not loaded and for one the backend has no state for.
const WindowState* StateOf(const Backend& hb, plat::Window* w) {
  return w ? hb.State(*w) : nullptr;
}

std::string Scene() {
  std::string s = "\"";
  s += taro::sScene;
  s += '"';
  return s;
}

void Scenes() {
  for (std::string_view s : kScenes)
    if (taro::sScene == s) return;
  Fail("the scene is " + Scene() + ", not one of the eight names");
}

void Regions(const Backend& hb) {
  const size_t live = hb.LiveRegionCount();
  const bool held = taro::hPlayerRgn != nullptr;
  if (live > 1) Fail(std::to_string(live) + " caller-owned regions are alive");
  // The count and the handle must agree both ways: a live region with a null hPlayerRgn fails, and
  // so does a set hPlayerRgn with no live region.
  if (live != (held ? 1u : 0u))
    Fail(std::to_string(live) + " caller-owned regions are alive while hPlayerRgn is " +
         (held ? "set" : "null"));
  // The count alone does not show that the live region is the one the handle names.
  if (held && !hb.Region(taro::hPlayerRgn)) Fail("hPlayerRgn holds a region that is gone");
}

void Windows(const Backend& hb) {
  size_t loaded = 0;
  for (const GameWindow& gw : GameWindows()) {
    plat::Window* w = gw.peek();
    if (!w) continue;
    ++loaded;
    const WindowState* s = hb.State(*w);
    if (!s) Fail(gw.label + " is loaded but has no native window");
    if (s->owner != w || s->design != &w->Design())
      Fail(gw.label + "'s native window belongs to another window");
  }
  // Each loaded form has been matched to a native window of its own by now, so a different total
  // means a window outside the list.
  if (hb.LiveWindowCount() != loaded)
    Fail(std::to_string(hb.LiveWindowCount()) + " windows are alive but only " +
         std::to_string(loaded) + " of the game's windows are loaded");
}

void MessageBoxes(const Backend& hb) {
  if (hb.MessageBoxes().empty()) return;
  Fail("a message box was shown: \"" + hb.MessageBoxes().front().text + "\"");
}

void Gone(plat::Window* w, const char* name, const char* when) {
  if (w) Fail(std::string(name) + " is still loaded " + when);
}

void Title(const Backend& hb) {
  const WindowState* start = StateOf(hb, taro::frmStart.Peek());
  for (const GameWindow& gw : GameWindows()) {
    const WindowState* s = StateOf(hb, gw.peek());
    // A null start does no harm here: s is known to be non-null, so any visible window differs
    // from it and fails.
    if (s && s->visible && s != start) Fail(gw.label + " shows between games");
  }
  if (!start || !start->visible) Fail("the start panel does not show between games");
  const plat::headless::ScreenConfig& c = hb.Config();
  const plat::PixelGeometry& g = start->geometry;
  const int32_t floor = c.workAreaTopPx + c.workAreaHeightPx;
  if (std::abs(g.y + g.height - floor) > 1)
    Fail("the start panel's bottom is at " + std::to_string(g.y + g.height) +
         " px, the floor line at " + std::to_string(floor) + " px");
  // Working with doubled values avoids halving an odd difference. A panel 301 px wide on a 1024 px
  // screen would centre at 361.5; lefts of 361 and 362 give -1 and 1, and both pass. The limit of
  // 2 lets the left edge be one pixel off.
  if (std::abs(2 * g.x + g.width - c.widthPx) > 2)
    Fail("the start panel is not centred: left " + std::to_string(g.x) + " px, width " +
         std::to_string(g.width) + " px on a screen " + std::to_string(c.widthPx) + " px wide");
}

void Play(const Backend& hb) {
  const std::pair<plat::Window*, const char*> shown[] = {
      {taro::frmPlayer.Peek(), "the figure"},
      {taro::Form1.Peek(), "the push-button"},
      {taro::frmPoint.Peek(), "the goal dot"}};
  for (auto [w, name] : shown) {
    const WindowState* s = StateOf(hb, w);
    if (!s || !s->visible) Fail(std::string(name) + " does not show during a game");
  }
  const WindowState* start = StateOf(hb, taro::frmStart.Peek());
  if (start && start->visible) Fail("the start panel shows during a game");
  const plat::RectRegion* hit = hb.Region(taro::hPlayerRgn);
  if (!hit) Fail("no hit-test region during a game");
  const WindowState* player = StateOf(hb, taro::frmPlayer.Peek());
  // player cannot be null here, because the loop above has already failed if the figure had no
  // state.
  if (!player->region || player->region->Rects() != hit->Rects())
    Fail("the figure's outline and its hit-test region differ");
}

}  // namespace

void Always(const Backend& hb) {
  Scenes();
  Regions(hb);
  if (hb.LiveWindowCount() > GameWindows().size())
    Fail(std::to_string(hb.LiveWindowCount()) + " windows are alive, more than the game has");
  MessageBoxes(hb);
}

void AfterPass(const Backend& hb, std::string_view sceneBefore) {
  Always(hb);
  Windows(hb);
  Gone(taro::frmL.Peek(), "frmL", "after the pass");
  Gone(taro::frmC.Peek(), "frmC", "after the pass");
  Gone(taro::frmR.Peek(), "frmR", "after the pass");
  Gone(taro::frm_Version.Peek(), "the version dialog", "after its modal call");
  const std::string_view now = taro::sScene;
  // A pass that began in kResetScr is judged as the title, whatever scene it ended in. Otherwise
  // the scene it ended in decides, and one that leaves kInit, kEnd, kPowerOn or kResetScr gets
  // only the general checks above.
  if (sceneBefore == taro::kResetScr) {
    Title(hb);  // the title arrangement has just run
  } else if (now == taro::kWait || now == taro::kMovie || now == taro::kPush ||
             now == taro::kComplete) {
    Play(hb);
  }
}

void AfterShutdown(const Backend& hb, bool menuOwnerMade) {
  Always(hb);
  Windows(hb);
  for (const GameWindow& gw : GameWindows()) {
    plat::Window* w = gw.peek();
    const bool stays = gw.label == "frmPoint" || (gw.label == "frmMenu" && menuOwnerMade);
    if (w && !stays) Fail(gw.label + " is still loaded after the shutdown");
    if (!w && stays) Fail(gw.label + " is gone after the shutdown, which leaves it");
  }
}

void AfterReset(const Backend& hb) {
  Always(hb);
  // Always would accept loaded windows and one held region, so zero of each is asked for
  // separately.
  if (hb.LiveWindowCount() != 0)
    Fail(std::to_string(hb.LiveWindowCount()) + " windows are alive after the reset");
  if (hb.LiveRegionCount() != 0) Fail("a region is alive after the reset");
  if (taro::sScene != taro::kPowerOn) Fail("the reset leaves the scene " + Scene());
}

}  // namespace soak::check
