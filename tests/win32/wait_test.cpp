// The wait of the idle title on the message queue: it returns for a message sent from
// elsewhere (as the system's broadcasts of a new work area or display mode are), for a
// posted one, for a refused copy's call, and at once for input already queued.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/api.h"
#include "platform/instance_lock.h"
#include "platform/win32/instance_lock.h"
#include "platform/window.h"
#include "tests/win32/backend_fixture.h"
#include "tests/win32/foreign_window.h"

namespace {

using win32test::Backend;

constexpr plat::WindowDesign kSprite{.name = "frmStart", .left = 3000, .top = 3000,
                                     .width = 600, .height = 600, .backColor = 0x00FF0000};

class WaitTest : public win32test::BackendTest {};

// Posts a message to the window after 5 s, so that a wait nothing else wakes fails the
// test instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(HWND hwnd, int ms = 5000)
      : thread_([this, hwnd, ms] {
          for (int i = 0; i < ms / 10 && !done_; ++i) ::Sleep(10);
          if (!done_) {
            fired_ = true;
            PostMessageW(hwnd, WM_NULL, 0, 0);
          }
        }) {}
  ~Watchdog() { Stop(); }
  bool Stop() {  // true when it never fired
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return !fired_;
  }

 private:
  std::atomic<bool> done_ = false, fired_ = false;
  std::thread thread_;
};

// Sends or posts the message from another thread a moment after the wait begins. True
// when the wait returned for it and the pump after it took it in.
bool WaitReturnsFor(HWND hwnd, UINT message, WPARAM wp, bool post) {
  win32test::Settle();  // nothing left over to end the wait
  Watchdog dog(hwnd);
  std::atomic<bool> sent = false;
  std::thread other([&] {
    ::Sleep(100);
    if (post)
      PostMessageW(hwnd, message, wp, 0);
    else
      SendMessageW(hwnd, message, wp, 0);  // blocks until a pump takes it in
    sent = true;
  });
  const bool waited = Backend().WaitForEvent();
  const bool inTime = dog.Stop();
  for (int i = 0; i < 5000 && !sent; ++i) {
    Backend().Pump();
    ::Sleep(1);
  }
  other.join();
  return waited && inTime;
}

TEST_F(WaitTest, BroadcastsAndPostedMessagesWakeTheWait) {
  plat::Window w(kSprite);
  w.CreateNative();
  w.Show();
  win32test::Settle();
  const HWND hwnd = win32test::HwndOf(w);
  struct Case {
    const char* what;
    UINT message;
    WPARAM wp;
    bool post;
  } cases[] = {
      {"a new work area", WM_SETTINGCHANGE, SPI_SETWORKAREA, false},
      {"a new display mode", WM_DISPLAYCHANGE, 32, false},
      {"a posted message", WM_NULL, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(WaitReturnsFor(hwnd, c.message, c.wp, c.post));
  }
}

// A refused copy finds a window of the program's class and posts its call there: the wait
// wakes, the pump hands it to the front end, and the next Show raises the window,
// although it is on top and nothing covers it. Without a call the same Show sends nothing.
TEST_F(WaitTest, ARefusedCopysCallWakesTheWaitAndRaisesAtTheNextShow) {
  plat::Window w(kSprite);
  w.CreateNative();
  w.Show();
  win32test::Settle();
  uint64_t sent = plat::ScreenSends();
  w.Show();
  ASSERT_EQ(plat::ScreenSends(), sent) << "a Show on top sent a request";

  plat::win32::Win32InstanceLock holder("taro-wait-test"), later("taro-wait-test");
  ASSERT_TRUE(holder.Acquire());
  Watchdog dog(win32test::HwndOf(w));
  EXPECT_FALSE(plat::FirstCopy(later, "yokeyoke", nullptr));
  EXPECT_TRUE(Backend().WaitForEvent());
  EXPECT_TRUE(dog.Stop()) << "the call did not wake the wait";
  Backend().Pump();
  plat::WaitForEvent(0);  // takes the call: returns at once
  sent = plat::ScreenSends();
  w.Show();
  EXPECT_EQ(plat::ScreenSends(), sent + 1) << "the Show after the call did not raise";
  w.Show();
  EXPECT_EQ(plat::ScreenSends(), sent + 1) << "the call raised more than once";
}

// Another program's window moved elsewhere lets the wait sleep on; shown over the sprite,
// it wakes the wait, the sprite is covered, and the next Show raises it. (It is shown
// there and takes the focus, as a window opened over the sprite does: of all this wine 8
// reports to the hooks only the focus, not the show, the move or the new foreground.)
TEST_F(WaitTest, AnotherProgramsWindowComingOverTheSpriteWakesTheWait) {
  win32test::ForeignWindow notepad;
  ASSERT_NE(notepad.Hwnd(), nullptr) << "Notepad did not start";
  SetWindowPos(notepad.Hwnd(), nullptr, 600, 400, 300, 200, SWP_NOACTIVATE | SWP_NOZORDER);
  plat::Window w(kSprite);  // at 200, 200, 40 x 40
  w.CreateNative();
  w.Show();
  win32test::Settle();
  ::Sleep(200);
  win32test::Settle();
  auto waitWhile = [&](auto move) {
    Watchdog dog(win32test::HwndOf(w), 1500);
    std::thread other([&] {
      ::Sleep(100);
      move();
    });
    Backend().WaitForEvent();
    const bool woken = dog.Stop();
    other.join();
    win32test::Settle();
    return woken;
  };
  EXPECT_FALSE(waitWhile([&] {
    SetWindowPos(notepad.Hwnd(), nullptr, 650, 420, 300, 200, SWP_NOACTIVATE | SWP_NOZORDER);
  })) << "a window moved away from the sprite woke the wait";
  EXPECT_FALSE(w.Native()->Covered());
  ShowWindow(notepad.Hwnd(), SW_HIDE);
  win32test::Settle();
  SetWindowPos(notepad.Hwnd(), HWND_TOP, 210, 190, 300, 200, SWP_NOACTIVATE);
  win32test::Settle();
  EXPECT_TRUE(waitWhile([&] { ShowWindow(notepad.Hwnd(), SW_SHOW); }))
      << "a window shown over the sprite did not wake the wait";
  // The window manager may have placed it elsewhere when it was shown: over the sprite again.
  notepad.PlaceOnTop({210, 190, 300, 200});
  EXPECT_TRUE(win32test::PumpUntil([&] { return w.Native()->Covered(); }));
  w.Show();
  win32test::Settle();
  EXPECT_FALSE(w.Native()->Covered());
  const POINT inside{215, 215};
  EXPECT_EQ(WindowFromPoint(inside), win32test::HwndOf(w));
}

TEST_F(WaitTest, InputAlreadyQueuedReturnsAtOnce) {
  plat::Window w(kSprite);
  w.CreateNative();
  w.Show();
  win32test::Settle();
  PostMessageW(win32test::HwndOf(w), WM_NULL, 0, 0);
  MSG seen;
  // A peek that leaves the message queued: the wait must not take it for old news.
  ASSERT_TRUE(PeekMessageW(&seen, nullptr, 0, 0, PM_NOREMOVE));
  Watchdog dog(win32test::HwndOf(w));
  EXPECT_TRUE(Backend().WaitForEvent());
  EXPECT_TRUE(dog.Stop()) << "the wait slept on a message already queued";
  Backend().Pump();
}

}  // namespace
