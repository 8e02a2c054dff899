// Grabbing the root's pixels and the PPM files they go to.
#include "tools/window_probe/pictures.h"

#include <cstdio>

#include "tools/common/xcb/reply.h"

namespace probe {

Picture Grab(Session& s, int x, int y, int w, int h) {
  Picture p;
  xcb_connection_t* out = s.Out().Get();
  auto r = xh::Own(xcb_get_image_reply(
      out, xcb_get_image(out, XCB_IMAGE_FORMAT_Z_PIXMAP, s.Out().Root(), int16_t(x), int16_t(y),
                         uint16_t(w), uint16_t(h), ~0u),
      nullptr));
  if (!r) return p;
  const uint8_t* d = xcb_get_image_data(r.get());
  const int len = xcb_get_image_data_length(r.get());
  if (len < w * h * 4) return p;  // a 24-bit screen keeps a pixel in 32 bits, BGRX
  p.w = w, p.h = h;
  p.rgb.resize(size_t(w) * h * 3);
  for (int i = 0; i < w * h; ++i) {
    p.rgb[3 * i] = d[4 * i + 2];
    p.rgb[3 * i + 1] = d[4 * i + 1];
    p.rgb[3 * i + 2] = d[4 * i];
  }
  return p;
}

bool WritePpm(const char* file, const Picture& p) {
  FILE* f = std::fopen(file, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", p.w, p.h);
  std::fwrite(p.rgb.data(), 1, p.rgb.size(), f);
  return std::fclose(f) == 0;
}

bool ReadPpm(const char* file, Picture& p) {
  FILE* f = std::fopen(file, "rb");
  if (!f) return false;
  int max = 0;
  const bool ok = std::fscanf(f, "P6 %d %d %d", &p.w, &p.h, &max) == 3 && max == 255;
  std::fgetc(f);
  if (ok) {
    p.rgb.resize(size_t(p.w) * p.h * 3);
    if (std::fread(p.rgb.data(), 1, p.rgb.size(), f) != p.rgb.size()) p.w = 0;
  }
  std::fclose(f);
  return ok && p.w > 0;
}

bool Shot(Session& s, const char* file) {
  // The size of the display the probe reads, as the shot without the game was taken.
  const xcb_screen_t& scr = s.X().Screen();
  const Picture p = Grab(s, 0, 0, scr.width_in_pixels, scr.height_in_pixels);
  return p.w && WritePpm(file, p);
}

}  // namespace probe
