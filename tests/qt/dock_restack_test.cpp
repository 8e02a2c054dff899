// A sprite and a dock of another program on a real X server: a restack that no client
// list announces may leave the sprite above the dock, and its next Show puts it back
// under the dock. The order is read from the X server's list of the root's children.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window.h"
#include "tests/qt/desktop.h"

// Xlib last: its macros clash with the toolkit's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The root's child that holds `w`: the window itself, or the window manager's frame.
::Window TopLevelOf(Display* d, ::Window w) {
  for (;;) {
    ::Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    if (kids) XFree(kids);
    if (parent == root) return w;
    w = parent;
  }
}

// The root's children, bottom first, as the server stacks them.
std::vector<::Window> StackingOrder(Display* d) {
  ::Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  std::vector<::Window> order;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n))
    order.assign(kids, kids + n);
  if (kids) XFree(kids);
  return order;
}

// Whether `lower` lies below `upper` among the root's children (both must be there).
bool StandsUnder(Display* d, ::Window lower, ::Window upper) {
  int lowerAt = -1, upperAt = -1, i = 0;
  for (const ::Window w : StackingOrder(d)) {
    if (w == lower) lowerAt = i;
    if (w == upper) upperAt = i;
    ++i;
  }
  return lowerAt >= 0 && upperAt >= 0 && lowerAt < upperAt;
}

// A dock of another client, as a panel program makes one: the window manager keeps it
// above the ordinary windows. Gone with the object.
class Dock {
 public:
  explicit Dock(Display* d) : d_(d) {
    const int screen = DefaultScreen(d);
    window_ = XCreateSimpleWindow(d, RootWindow(d, screen), 600, 100, 120, 40, 0, 0,
                                  0x0000ff);  // blue
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, window_, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    XMapWindow(d, window_);
    XSync(d, False);
  }
  ~Dock() {
    XDestroyWindow(d_, window_);
    XSync(d_, False);
  }
  Dock(const Dock&) = delete;
  Dock& operator=(const Dock&) = delete;

  // Its frame, once the window manager has taken it in.
  ::Window TopLevel() const { return TopLevelOf(d_, window_); }
  bool Viewable() const {
    XWindowAttributes a{};
    return XGetWindowAttributes(d_, window_, &a) && a.map_state == IsViewable;
  }

 private:
  Display* d_;
  ::Window window_ = 0;
};

TEST(DockRestack, ASpriteLeftAboveADockGoesBackUnderItAtItsNextShow) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  {
    Dock dock(d);
    ASSERT_TRUE(desk::PumpUntil([&] { return dock.Viewable(); })) << "the dock was not mapped";
    desk::PumpFor(200);  // the window manager has put it in its layer
    const ::Window dockTop = dock.TopLevel();
    ASSERT_NE(dockTop, 0u);

    static const plat::WindowDesign design{.name = "frmPlayer", .backColor = plat::RGB(255, 0, 255)};
    plat::Window sprite(design);
    desk::ShowAt(sprite, 620, 110, 40, 20);
    const ::Window spriteTop = TopLevelOf(d, ::Window(desk::XWindowOf(sprite)));
    ASSERT_NE(spriteTop, 0u);
    ASSERT_TRUE(desk::PumpUntil([&] { return StandsUnder(d, spriteTop, dockTop); }))
        << "the first Show left the sprite above the dock";

    // Another client puts the sprite straight over the dock; no client list changes.
    XWindowChanges above{};
    above.sibling = dockTop;
    above.stack_mode = Above;
    XConfigureWindow(d, spriteTop, CWSibling | CWStackMode, &above);
    XSync(d, False);
    desk::PumpFor(200);
    ASSERT_TRUE(StandsUnder(d, dockTop, spriteTop)) << "the restack did not hold";

    sprite.Show();
    EXPECT_TRUE(desk::PumpUntil([&] { return StandsUnder(d, spriteTop, dockTop); }, 2000))
        << "Show left the sprite above the dock";
  }
  XCloseDisplay(d);
}

}  // namespace
