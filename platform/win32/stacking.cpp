// Whether another program's window lies over one of ours, and the system's window-event
// hooks that wake the idle wait when one may have come: a new foreground window, a window
// shown, hidden, restacked, moved or focused over one of ours.
#include "platform/win32/internal.h"

namespace plat::win32 {
namespace {

BackendState* g_state = nullptr;  // one backend per process

// A top-level window that is neither hidden nor minimised, nor cloaked by the desktop
// compositor (a suspended app's frame stays "visible" there).
bool Shows(BackendState& s, HWND w) {
  if (!IsWindowVisible(w) || IsIconic(w)) return false;
  BOOL cloaked = FALSE;
  return !(s.windowAttribute && SUCCEEDED(s.windowAttribute(w, BackendState::kDwmCloaked, &cloaked,
                                                             sizeof(cloaked))) && cloaked);
}

// The part of a window of ours that shows, on the screen: its outline's box, else its rectangle.
RECT ShownRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  RECT box{};
  if (GetWindowRgnBox(hwnd, &box) != ERROR) {
    OffsetRect(&box, r.left, r.top);
    return box;
  }
  return r;
}

struct Overlap {
  RECT other;
  bool found = false;
};

BOOL CALLBACK OverlapsOurs(HWND hwnd, LPARAM lp) {
  auto* o = reinterpret_cast<Overlap*>(lp);
  Win32Window* w = DataOf(hwnd);
  if (!w || w->IsDialog() || !IsWindowVisible(hwnd)) return TRUE;
  RECT mine = ShownRect(hwnd), both;
  o->found = IntersectRect(&both, &mine, &o->other);
  return !o->found;
}

// The pass a focused window asks for, a moment after the focus came (see OnWinEvent).
void CALLBACK OnSettled(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (!g_state) return;
  if (g_state->settleTimer == id) g_state->settleTimer = 0;
  g_state->stackingChanged = true;
}

// Out of context: called from within the program's own look at its queue (the wait's,
// a pump's), on this thread.
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                         DWORD) {
  if (!g_state || !hwnd) return;
  // wine 8 ignores WINEVENT_SKIPOWNPROCESS: the program's own windows are left out here.
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId()) return;
  if (event == EVENT_SYSTEM_FOREGROUND && object == OBJID_WINDOW) {
    g_state->stackingChanged = true;
    return;
  }
  const bool focus = event == EVENT_OBJECT_FOCUS;
  if (focus) {
    hwnd = GetAncestor(hwnd, GA_ROOT);
  } else if (object != OBJID_WINDOW || child != CHILDID_SELF ||
             GetAncestor(hwnd, GA_ROOT) != hwnd) {
    return;
  }
  // Only a window over or at one of ours matters; one moved elsewhere wakes nothing.
  Overlap o;
  GetWindowRect(hwnd, &o.other);
  EnumThreadWindows(GetCurrentThreadId(), OverlapsOurs, reinterpret_cast<LPARAM>(&o));
  if (!o.found) return;
  if (!focus) {
    g_state->stackingChanged = true;
    return;
  }
  // wine 8 reports neither shows, restacks, moves nor a new foreground window, only the
  // focus a window takes, and it reports it before that window's X requests (its map,
  // its raise) are sent: a raise at once would be undone by them. The pass waits a moment.
  g_state->settleTimer = SetTimer(nullptr, g_state->settleTimer, 200, OnSettled);
}

}  // namespace

void BackendState::WatchStacking() {
  g_state = this;
  constexpr DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
  const DWORD ranges[][2] = {
      {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
      {EVENT_OBJECT_SHOW, EVENT_OBJECT_FOCUS},  // shown, hidden, restacked, focused
      {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
  };
  for (const auto& r : ranges)
    if (HWINEVENTHOOK h = SetWinEventHook(r[0], r[1], nullptr, OnWinEvent, 0, 0, flags))
      hooks.push_back(h);
}

void BackendState::StopWatchingStacking() {
  for (HWINEVENTHOOK h : hooks) UnhookWinEvent(h);
  hooks.clear();
  if (settleTimer) KillTimer(nullptr, settleTimer);
  settleTimer = 0;
  if (g_state == this) g_state = nullptr;
}

// Windows above ours in the system's order, of other programs, over its shown part. What
// the desktop keeps above every ordinary window (the taskbar) does not count for a window
// that is not kept above itself: no raise would get past it.
bool Win32Window::Covered() {
  if (!hwnd_ || IsDialog() || !IsWindowVisible(hwnd_)) return false;
  const RECT mine = ShownRect(hwnd_);
  const bool topmost = GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST;
  const DWORD self = GetCurrentProcessId();
  for (HWND w = GetWindow(hwnd_, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
    if (!Shows(backend_, w)) continue;
    if (!topmost && (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) continue;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == self) continue;
    RECT r{}, both;
    GetWindowRect(w, &r);
    if (IntersectRect(&both, &r, &mine)) return true;
  }
  return false;
}

}  // namespace plat::win32
