// Reading the client list as a task list does.
#include "tools/window_probe/task_list.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <unordered_map>

#include "tools/common/xcb/ewmh.h"
#include "tools/common/xcb/properties.h"
#include "tools/window_probe/process.h"
#include "tools/window_probe/windows.h"

namespace probe {

// Reads the window manager's client list and tells which of a process's windows a taskbar would
// show, once or over time. TaskListEntries takes a single look; FollowTaskList looks again at each
// batch of changes to the list until the timeout, the process's end or a lost connection. It
// counts windows that would be shown and listed windows that no longer exist, which a task list
// could still be displaying. Since a destroyed window has no process id left to read, it is
// recognised by the id bits learnt from the process's live windows.
std::vector<xcb_window_t> TaskListEntries(Session& s, uint32_t pid) {
  const xcb_atom_t skip = s.X().Atom("_NET_WM_STATE_SKIP_TASKBAR");
  std::vector<xcb_window_t> out;
  for (xcb_window_t w : xh::ClientList(s.X())) {
    if (xh::Pid(s.X(), w).value_or(0) != pid) continue;
    const std::vector<xcb_atom_t> st = xh::NetState(s.X(), w);
    if (std::find(st.begin(), st.end(), skip) == st.end()) out.push_back(w);
  }
  return out;
}

// The number of windows, then their ids: "2 0x1400003 0x1400007", or just "0" for none.
std::string ClientsText(const std::vector<xcb_window_t>& ws) {
  std::string out = std::to_string(ws.size());
  char id[16];
  for (xcb_window_t w : ws) {
    std::snprintf(id, sizeof id, " 0x%x", w);
    out += id;
  }
  return out;
}

std::string TaskListing::Text() const {
  std::string out = std::to_string(changes) + " " + std::to_string(shown) + " " + std::to_string(gone);
  char line[160];
  for (const Entry& e : first) {
    std::snprintf(line, sizeof line, "\n%ld %s 0x%x %s", e.ms, e.shown ? "shown" : "gone", e.id,
                  e.type.c_str());
    out += line;
  }
  return out;
}

TaskListing FollowTaskList(Session& s, pid_t pid, int timeoutMs, void (*watching)()) {
  using Clock = std::chrono::steady_clock;
  xh::Connection& x = s.X();
  const auto start = Clock::now();
  // Selected before the first look, so a change arriving during that look is queued as an event
  // and not missed.
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(x.Get(), x.Root(), XCB_CW_EVENT_MASK, &events);
  x.Preload({"_NET_WM_PID", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_CLIENT_LIST",
             "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_DOCK",
             "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_TOOLBAR",
             "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_SPLASH"});
  const xcb_atom_t pidAtom = x.Atom("_NET_WM_PID"), stateAtom = x.Atom("_NET_WM_STATE"),
                   typeAtom = x.Atom("_NET_WM_WINDOW_TYPE"), clientList = x.Atom("_NET_CLIENT_LIST"),
                   skipTaskbar = x.Atom("_NET_WM_STATE_SKIP_TASKBAR"),
                   dialog = x.Atom("_NET_WM_WINDOW_TYPE_DIALOG");
  const xcb_atom_t hidden[] = {x.Atom("_NET_WM_WINDOW_TYPE_DOCK"), x.Atom("_NET_WM_WINDOW_TYPE_DESKTOP"),
                               x.Atom("_NET_WM_WINDOW_TYPE_TOOLBAR"), x.Atom("_NET_WM_WINDOW_TYPE_MENU"),
                               x.Atom("_NET_WM_WINDOW_TYPE_SPLASH")};
  // The process's windows share the bits above the resource mask, also once destroyed.
  const uint32_t mask = xcb_get_setup(x.Get())->resource_id_mask;
  std::optional<uint32_t> base;
  TaskListing out;
  // A destroyed window's type can no longer be read, so whether it was a dialog is remembered here
  // from look to look.
  std::unordered_map<xcb_window_t, bool> dialogs;  // by what the window was when last read
  auto look = [&] {
    const std::vector<xcb_window_t> ws = xh::ClientList(x);
    // All the requests go out before the first reply is taken, so the look costs few round trips
    // and leaves windows little time to vanish between list and answers.
    std::vector<xcb_get_property_cookie_t> pids, states, types;
    for (xcb_window_t w : ws) {
      pids.push_back(xh::AskProperty(x, w, pidAtom, XCB_ATOM_CARDINAL, 1));
      states.push_back(xh::AskProperty(x, w, stateAtom, XCB_ATOM_ATOM, 64));
      types.push_back(xh::AskProperty(x, w, typeAtom, XCB_ATOM_ATOM, 64));
    }
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    for (size_t i = 0; i < ws.size(); ++i) {
      const xh::PropertyReply p = xh::TakeProperty(x, pids[i]);
      const std::vector<xcb_atom_t> state = xh::Values32(xh::TakeProperty(x, states[i]));
      const std::vector<xcb_atom_t> type = xh::Values32(xh::TakeProperty(x, types[i]));
      const std::vector<uint32_t> owner = xh::Values32(p);
      // Stays unset for windows that count neither way: another process's, dialogs, and those kept
      // off the taskbar.
      std::optional<bool> shown;
      if (!xh::Exists(p)) {
        // Gone: a window of the process's if it has the process's id bits.
        if (base && (ws[i] & ~mask) == *base && !dialogs[ws[i]]) {
          shown = false, ++out.gone;
          // `gone` rises at every look that still lists the dead window, while goneIds keeps its
          // id once, with the time it was first seen so.
          if (std::none_of(out.goneIds.begin(), out.goneIds.end(),
                           [&](const TaskListing::Gone& g) { return g.id == ws[i]; }))
            out.goneIds.push_back({ws[i], ms});
        }
      } else if (!owner.empty() && owner[0] == uint32_t(pid)) {
        base = ws[i] & ~mask;
        const bool skip = std::find(state.begin(), state.end(), skipTaskbar) != state.end();
        const bool leftOut = std::find_first_of(type.begin(), type.end(), std::begin(hidden),
                                                std::end(hidden)) != type.end();
        const bool isDialog = std::find(type.begin(), type.end(), dialog) != type.end();
        dialogs[ws[i]] = isDialog;
        // Counted per look: a window that stays listed through three looks adds three.
        if (!skip && !leftOut && !isDialog) shown = true, ++out.shown;
      }
      if (shown && out.first.size() < 8) out.first.push_back({ms, *shown, ws[i], TypeOf(s, ws[i])});
    }
  };
  // The process's windows are known by their id bits from its first listed one on.
  for (const xcb_window_t w : xh::WindowsOfPid(x, uint32_t(pid))) base = w & ~mask;
  look();
  // Called after the first look, with the events already selected, so changes the caller sets off
  // from here on are noticed.
  if (watching) watching();
  pollfd fd{x.Fd(), POLLIN, 0};
  for (;;) {
    x.Flush();
    bool changed = false;
    // Empties the whole queue, so several changes lead to one look. Events may already have been
    // read from the socket while replies were awaited, and poll() below would not report those.
    while (auto* e = xcb_poll_for_event(x.Get())) {
      // The mask drops the top bit, which marks events sent by another client.
      if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
          reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == clientList)
        changed = true;
      std::free(e);
    }
    if (!x.Ok()) break;
    // At its end the server destroys the process's windows before the window manager
    // lets them go: nothing of that counts.
    if (Ended(pid)) break;
    if (changed) {
      ++out.changes;
      // Remembered so that this look can be undone below; `changes` is not taken back.
      const long before = out.gone, shownBefore = out.shown;
      const size_t kept = out.first.size(), goneKept = out.goneIds.size();
      look();
      // The process may be ending just now, its windows destroyed before it is a zombie.
      if (out.gone > before) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (Ended(pid)) {
          // If the look raised `gone` from 0 to 3 and the process proves to have ended, it returns
          // to 0. The look only appends to both lists, so cutting them to their former lengths
          // removes exactly its entries.
          out.gone = before, out.shown = shownBefore;
          out.first.resize(std::min(out.first.size(), kept));
          out.goneIds.resize(std::min(out.goneIds.size(), goneKept));
          break;
        }
      }
    }
    const long left = timeoutMs - long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           Clock::now() - start).count());
    if (left <= 0) break;
    // Waits 100 ms at most, since the process's end need not wake this descriptor and Ended() must
    // be asked again.
    poll(&fd, 1, int(std::min(left, 100L)));
  }
  return out;
}

}  // namespace probe
