// A dock the compositing shell draws and reserves no space for shows on the X side only as
// the input region of the shell's overlay window: the floor stands on it while it is
// shown, follows it when it hides, and a region over much of the screen is no dock.
#include <gtest/gtest.h>

#include "platform/work_area.h"
#include "tests/qt/desktop.h"

// Xlib last: its macros clash with the toolkit's and the test framework's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

namespace {

// A compositing shell: owns the compositing manager's selection and the overlay window,
// and sets where the overlay takes presses.
class FakeShell {
 public:
  FakeShell() : dpy_(XOpenDisplay(nullptr)) {
    if (!dpy_) return;
    const Window root = DefaultRootWindow(dpy_);
    owner_ = XCreateSimpleWindow(dpy_, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy_, XInternAtom(dpy_, "_NET_WM_CM_S0", False), owner_, CurrentTime);
    overlay_ = XCompositeGetOverlayWindow(dpy_, root);
    SetInput({});
  }
  ~FakeShell() {
    if (!dpy_) return;
    XCompositeReleaseOverlayWindow(dpy_, DefaultRootWindow(dpy_));
    XCloseDisplay(dpy_);
  }
  bool Up() const { return dpy_ && overlay_; }
  void SetInput(std::vector<XRectangle> rects) {
    const XserverRegion region = XFixesCreateRegion(dpy_, rects.data(), int(rects.size()));
    XFixesSetWindowShapeRegion(dpy_, overlay_, ShapeInput, 0, 0, region);
    XFixesDestroyRegion(dpy_, region);
    // Nothing of the overlay shows, so that the screen stays as the test left it.
    const XserverRegion none = XFixesCreateRegion(dpy_, nullptr, 0);
    XFixesSetWindowShapeRegion(dpy_, overlay_, ShapeBounding, 0, 0, none);
    XFixesDestroyRegion(dpy_, none);
    XSync(dpy_, False);
  }

 private:
  Display* dpy_;
  Window owner_ = 0, overlay_ = 0;
};

int Floor() { return plat::CurrentGameArea().work.bottom; }

TEST(ShellInputTest, TheFloorStandsOnADockOnlyTheShellsInputRegionShows) {
  // A sprite on the screen, as in a game, whose watch on the server then runs.
  static const plat::WindowDesign design{.name = "sprite", .backColor = plat::RGB(0, 255, 0)};
  plat::Window sprite(design);
  sprite.CreateNative();
  desk::ShowAt(sprite, 300, 300, 32, 32);
  FakeShell shell;
  ASSERT_TRUE(shell.Up());
  const QRect area = desk::XWorkArea();
  ASSERT_TRUE(area.isValid());
  const int bottom = area.y() + area.height();  // the taskbar's edge
  const auto& m = plat::CurrentGameArea().monitor;
  const short w = short(m.right - m.left), h = short(m.bottom - m.top);
  const XRectangle topBar{0, 0, static_cast<unsigned short>(w), 32};
  const XRectangle dock{short(w / 2 - 75), short(h - 88), 150, 88};

  shell.SetInput({topBar, dock});
  EXPECT_TRUE(desk::PumpUntil([&] { return Floor() == h - 88; })) << Floor();
  EXPECT_EQ(plat::CurrentGameArea().work.top, 32);

  shell.SetInput({topBar, {short(w / 2 - 75), short(h - 1), 150, 1}});  // slid away
  EXPECT_TRUE(desk::PumpUntil([&] { return Floor() == bottom; })) << Floor();

  shell.SetInput({{0, 0, static_cast<unsigned short>(w), static_cast<unsigned short>(h)}});
  desk::PumpFor(200);  // the overview, over the whole screen
  EXPECT_EQ(Floor(), bottom);
  EXPECT_EQ(plat::CurrentGameArea().work.top, area.y());
}

}  // namespace
