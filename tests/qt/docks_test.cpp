// Bars of other programs on a real X server, as the desktop's facts the backend reports:
// a bar that keeps out of the window manager's client list (itself unmanaged, or inside
// an unmanaged frame), its strut followed when it changes and its place as it slides.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend.h"
#include "tests/qt/desktop.h"

// Xlib last: its macros clash with the toolkit's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// An unmanaged bar at the bottom of the screen reserving its height, optionally inside
// an unmanaged frame of the same size. Gone with the object.
class Bar {
 public:
  Bar(Display* d, int height, bool framed) : d_(d) {
    const int screen = DefaultScreen(d);
    const int w = DisplayWidth(d, screen), h = DisplayHeight(d, screen);
    XSetWindowAttributes unmanaged{};
    unmanaged.override_redirect = True;
    auto make = [&](::Window parent, int y) {
      return XCreateWindow(d, parent, 0, y, unsigned(w), unsigned(height), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect, &unmanaged);
    };
    top_ = make(RootWindow(d, screen), h - height);
    bar_ = framed ? make(top_, 0) : top_;
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, bar_, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    Reserve(height);
    if (framed) XMapWindow(d, bar_);
    XMapWindow(d, top_);
    XSync(d, False);
    width_ = w;
    screenHeight_ = h;
  }
  ~Bar() {
    XDestroyWindow(d_, top_);
    XSync(d_, False);
  }
  Bar(const Bar&) = delete;
  Bar& operator=(const Bar&) = delete;

  void Reserve(int height) {
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width_ ? width_ - 1 : 0};
    XChangeProperty(d_, bar_, XInternAtom(d_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XSync(d_, False);
  }
  void MoveTo(int y) {
    XMoveWindow(d_, top_, 0, y);
    XSync(d_, False);
  }
  int ScreenHeight() const { return screenHeight_; }

 private:
  Display* d_;
  ::Window top_ = 0, bar_ = 0;
  int width_ = 0, screenHeight_ = 0;
};

// The docks of the facts with a frame `height` pixels high: the test's bar, not the
// desktop's own taskbar.
int CountOfHeight(int height, plat::Dock* last) {
  int n = 0;
  for (const plat::Dock& d : desk::Backend().Desktop().docks)
    if (d.frame.bottom - d.frame.top == height) {
      ++n;
      *last = d;
    }
  return n;
}

// Whether the facts hold the bar once, reserving `reserve` from a frame whose top is `top`.
bool Holds(int reserve, int top) {
  desk::PumpFor(20);
  plat::Dock d;
  return CountOfHeight(21, &d) == 1 && d.strut.bottom == reserve && d.frame.top == top;
}

// The bar is among the docks with its strut and frame, and follows their changes.
void FollowsTheBar(bool framed) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  {
    Bar bar(d, 21, framed);
    const int h = bar.ScreenHeight();
    EXPECT_TRUE(desk::PumpUntil([&] { return Holds(21, h - 21); }))
        << "the bar is not among the docks with its strut and frame";

    bar.Reserve(30);
    EXPECT_TRUE(desk::PumpUntil([&] { return Holds(30, h - 21); })) << "a new strut was not heard";

    bar.MoveTo(h - 5);  // sliding away to hide
    EXPECT_TRUE(desk::PumpUntil([&] { return Holds(30, h - 5); })) << "the bar's move was not followed";
  }
  desk::PumpFor(100);
  plat::Dock gone;
  EXPECT_EQ(CountOfHeight(21, &gone), 0) << "a destroyed bar is still among the docks";
  XCloseDisplay(d);
}

TEST(Docks, AnUnmanagedBarIsADockWithItsStrutAndPlace) { FollowsTheBar(false); }
TEST(Docks, ABarInAnUnmanagedFrameIsADockPlacedByItsFrame) { FollowsTheBar(true); }

}  // namespace
