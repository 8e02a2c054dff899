// Another client acting on a sprite on a real X server: moving it, unmapping it and
// destroying its window. The next Move and Show put it back as the program had it, as the
// server then reports.
#include <gtest/gtest.h>

#include "platform/api.h"
#include "platform/window.h"
#include "tests/qt/desktop.h"

// Xlib last: its macros clash with the toolkit's names.
#include <X11/Xlib.h>

namespace {

constexpr plat::WindowDesign kPanel{.name = "frmStart", .backColor = plat::RGB(0, 160, 0)};
constexpr int kX = 300, kY = 200;

struct Seen {
  bool viewable = false;
  int x = 0, y = 0;
};
Seen Look(Display* d, ::Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return {};
  ::Window child = 0;
  int x = 0, y = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {a.map_state == IsViewable, x, y};
}

// The title's pass for the one window: where it belongs, shown, with the events pumped.
bool PutRight(plat::Window& w, Display* d) {
  return desk::PumpUntil([&] {
    desk::Place(w, kX, kY, 40, 20);
    w.Show();
    plat::DoEvents();
    const Seen s = Look(d, ::Window(desk::XWindowOf(w)));
    return s.viewable && s.x == kX && s.y == kY;
  });
}

class Disturbance : public testing::Test {
 protected:
  Disturbance() : d(XOpenDisplay(nullptr)) {}
  ~Disturbance() override {
    if (d) XCloseDisplay(d);
  }
  ::Window X() { return ::Window(desk::XWindowOf(panel)); }
  Display* d;
  plat::Window panel{kPanel};
};

TEST_F(Disturbance, AMoveUnmapOrDestroyFromOutsideIsPutRightByTheNextPass) {
  ASSERT_NE(d, nullptr);
  desk::ShowAt(panel, kX, kY, 40, 20);
  ASSERT_TRUE(PutRight(panel, d)) << "the window was not shown in its place";

  XMoveWindow(d, X(), 10, 10);
  XSync(d, False);
  desk::PumpFor(100);
  // Heard, though the toolkit hears no notices of its own for the sprite.
  const QWidget& widget = desk::WidgetOf(panel);
  EXPECT_EQ(widget.mapToGlobal(QPoint(0, 0)), QPoint(10, 10)) << "the toolkit missed the move";
  EXPECT_TRUE(PutRight(panel, d)) << "a move by another client was not undone";
  EXPECT_EQ(widget.mapToGlobal(QPoint(0, 0)), QPoint(kX, kY));

  XUnmapWindow(d, X());
  XSync(d, False);
  desk::PumpFor(100);
  EXPECT_TRUE(PutRight(panel, d)) << "an unmap by another client was not undone";

  const ::Window before = X();
  XDestroyWindow(d, before);
  XSync(d, False);
  desk::PumpFor(100);
  EXPECT_TRUE(PutRight(panel, d)) << "a destroyed window was not made again";
  EXPECT_NE(X(), before);
}

}  // namespace
