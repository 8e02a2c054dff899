// Event pumping and the modal dialog loop (the pop-up menu is in popup_menu.cpp).
#include "platform/win32/internal.h"
#include "platform/win32/win32_backend.h"

namespace plat::win32 {
namespace {

BOOL CALLBACK CollectEnabled(HWND hwnd, LPARAM lp) {
  auto* list = reinterpret_cast<std::vector<HWND>*>(lp);
  if (DataOf(hwnd) && IsWindowEnabled(hwnd)) list->push_back(hwnd);
  return TRUE;
}

}  // namespace

void ModalState::Restore() {
  for (HWND hwnd : disabled)
    if (DataOf(hwnd)) EnableWindow(hwnd, TRUE);
  disabled.clear();
}

void DispatchOne(MSG& msg) {
  // A dialog's keys (Enter, Escape, Tab) are its own.
  if (msg.hwnd) {
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    Win32Window* w = DataOf(root);
    if (w && w->IsDialog() && IsDialogMessageW(root, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void Win32Backend::Pump() {
  MSG msg;
  // What changed is painted before each look at the queue, so that a handler's changes are
  // painted too before the pump returns (under wine the look that finds the queue empty is
  // also what sends the painted windows to the X server).
  state_->screen.reset();  // read afresh by the pass that follows
  for (;;) {
    state_->PaintDirty();
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
    if (msg.message == WM_QUIT) continue;  // nothing here asks to quit; the game ends itself
    DispatchOne(msg);
  }
}

// Sleeps until a message is queued or sent to the thread: input, a paint, a posted
// message, or one sent from elsewhere such as the broadcasts of a new work area
// (WM_SETTINGCHANGE) or display mode (WM_DISPLAYCHANGE); or until another program's
// window came over one of ours or took the foreground (stacking.cpp). Returns at once
// when input is already queued, even input a peek has seen and left.
bool Win32Backend::WaitForEvent() {
  BackendState& s = *state_;
  s.PaintDirty();  // what the last pass changed, before the program sleeps
  for (;;) {
    s.stackingChanged = false;
    const uint64_t handled = s.handled;
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // The look hands the messages sent from elsewhere and the hooks' calls to their
    // handlers and leaves what is queued for the pump. A window moved elsewhere on the
    // desktop also wakes the wait, through its hook, and is slept through.
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) break;
    if (s.stackingChanged || s.handled != handled) break;
  }
  s.screen.reset();  // the screen may have changed meanwhile
  return true;
}

// Returns once the window has been destroyed (which marks `modal` done); `this` is gone
// by then.
void Win32Window::RunModal() {
  HWND dialog = hwnd_;
  ModalState modal;
  std::vector<HWND> enabled;
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&enabled));
  for (HWND hwnd : enabled) {
    if (hwnd == dialog) continue;
    EnableWindow(hwnd, FALSE);
    modal.disabled.push_back(hwnd);
  }
  modal_ = &modal;
  while (!modal.done) {
    backend_.PaintDirty();  // what a handler of the dialog changed
    backend_.screen.reset();
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));  // leave it for whoever loops outside
      break;
    }
    if (got < 0) break;
    DispatchOne(msg);
  }
  if (!modal.done) modal_ = nullptr;  // still here: the window outlives the loop
  modal.Restore();
}

}  // namespace plat::win32
