// Under a compositing manager, sprites cast no shadow: they take the 32-bit visual and ask
// for no shadow, and stay opaque inside their outline, painted by the server or by the
// toolkit. (What lies outside the outline in the window's pixmap is up to the server:
// Xvfb fills it from the root, XWayland leaves it transparent.)
#include <gtest/gtest.h>

#include "platform/api.h"
#include "tests/qt/desktop.h"

// Xlib last: its macros clash with the toolkit's and the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace {

constexpr plat::Color kGreen = plat::RGB(0, 255, 0);

// Owns the compositing manager's selection for as long as it lives, as a compositor does.
class CompositorSelection {
 public:
  CompositorSelection() : dpy_(XOpenDisplay(nullptr)) {
    if (!dpy_) return;
    owner_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy_, XInternAtom(dpy_, "_NET_WM_CM_S0", False), owner_, CurrentTime);
    XSync(dpy_, False);
  }
  ~CompositorSelection() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  Display* dpy() const { return dpy_; }

 private:
  Display* dpy_;
  Window owner_ = 0;
};

// The window's own pixels as a compositor gets them, with their alpha.
XImage* WindowPixels(Display* dpy, Window w, int width, int height) {
  XCompositeRedirectWindow(dpy, w, CompositeRedirectAutomatic);
  const Pixmap pixmap = XCompositeNameWindowPixmap(dpy, w);
  XImage* image = XGetImage(dpy, pixmap, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  XFreePixmap(dpy, pixmap);
  return image;
}

TEST(CompositorTest, SpritesTakeTheAlphaVisualAskForNoShadowAndStayOpaque) {
  CompositorSelection compositor;
  Display* dpy = compositor.dpy();
  ASSERT_NE(dpy, nullptr);
  static const plat::LabelDesign label{.left = 0, .top = 0, .width = 32 * 15, .height = 32 * 15,
                                       .text = "x", .transparent = false};
  // A sprite the server paints from its background, and one the toolkit paints.
  static const plat::WindowDesign plainDesign{.name = "plain", .backColor = kGreen};
  static const plat::WindowDesign paintedDesign{.name = "painted", .backColor = kGreen,
                                                .labels = {&label, 1}};
  const std::vector<uint8_t> record = desk::Record(desk::kStandingFigure);
  struct Case {
    const plat::WindowDesign* design;
    int x;
  };
  for (const Case& c : {Case{&plainDesign, 300}, Case{&paintedDesign, 360}}) {
    SCOPED_TRACE(c.design->name);
    plat::Window sprite(*c.design);
    sprite.CreateNative();
    desk::Place(sprite, c.x, 300, 32, 32);
    plat::RegionHandle outline =
        plat::ExtCreateRegion(&desk::kIdentity, uint32_t(record.size()), record.data());
    ASSERT_NE(plat::SetWindowRgn(sprite.hWnd(), outline, true), 0);
    sprite.Show();
    desk::PumpFor(300);
    const auto w = Window(desk::XWindowOf(sprite));

    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(dpy, w, &a));
    EXPECT_EQ(a.depth, 32);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* value = nullptr;
    ASSERT_EQ(XGetWindowProperty(dpy, w, XInternAtom(dpy, "_COMPTON_SHADOW", False), 0, 1,
                                 False, XA_CARDINAL, &type, &format, &n, &after, &value),
              Success);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(*reinterpret_cast<unsigned long*>(value), 0u);
    XFree(value);

    XImage* image = WindowPixels(dpy, w, 32, 32);
    ASSERT_NE(image, nullptr);
    int wrongInside = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (desk::InRects(desk::kStandingFigure, x, y))
          wrongInside += XGetPixel(image, x, y) != 0xff00ff00ul;  // opaque green
    XDestroyImage(image);
    EXPECT_EQ(wrongInside, 0);
  }
}

}  // namespace
