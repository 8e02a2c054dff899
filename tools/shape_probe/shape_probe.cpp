// Lists the viewable windows of an X display that have a given size, with their place on
// the screen and the number of pixels their bounding shape covers, one per line:
// "X Y PIXELS 0xID". End-to-end tests use it to see a sprite's outline as the X server has it.
//
//   shape_probe WIDTHxHEIGHT       (built and run by scripts/test-wine-e2e.sh)
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <cstdio>

namespace {

int g_width = 0, g_height = 0;

long ShapedPixels(Display* dpy, Window w, int width, int height) {
  int shaped = 0, clipShaped = 0, bx, by, cx, cy;
  unsigned bw, bh, cw, ch;
  if (!XShapeQueryExtents(dpy, w, &shaped, &bx, &by, &bw, &bh, &clipShaped, &cx, &cy, &cw, &ch) ||
      !shaped)
    return long(width) * height;
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(dpy, w, ShapeBounding, &count, &ordering);
  long pixels = 0;  // the server keeps the shape as non-overlapping bands
  for (int i = 0; i < count; ++i) pixels += long(rects[i].width) * rects[i].height;
  if (rects) XFree(rects);
  return pixels;
}

void Walk(Display* dpy, Window w) {
  XWindowAttributes a;
  if (XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable && a.width == g_width &&
      a.height == g_height) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    std::printf("%d %d %ld 0x%lx\n", x, y, ShapedPixels(dpy, w, a.width, a.height), w);
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return;
  for (unsigned i = 0; i < n; ++i) Walk(dpy, children[i]);
  if (children) XFree(children);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::sscanf(argv[1], "%dx%d", &g_width, &g_height) != 2) {
    std::fprintf(stderr, "usage: shape_probe WIDTHxHEIGHT\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "shape_probe: cannot open the display\n");
    return 2;
  }
  Walk(dpy, DefaultRootWindow(dpy));
  XCloseDisplay(dpy);
  return 0;
}
