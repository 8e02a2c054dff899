// The root visual's channels and the 32-bit visual, read from the connection's setup.
#include "platform/qt/x11/visual.h"

namespace plat::qt::x11 {
namespace {

Channel ChannelOf(uint32_t mask) {
  // __builtin_ctz is undefined for 0, so an empty mask must leave here.
  if (mask == 0) return {};
  const int bits = __builtin_popcount(mask);
  // Mask 0x7e0 gives shift 5 and 6 bits. More than 8 bits yields no channel, since Channel::Of
  // would shift by a negative 8 - bits.
  return bits <= 8 ? Channel{__builtin_ctz(mask), bits} : Channel{};
}

}  // namespace

RootVisual RootVisual::Of(const xcb_screen_t& screen) {
  RootVisual r;
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen.root_visual && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
        // A root visual of another class leaves all three at 0 bits, so TrueColour() is false.
        r.red = ChannelOf(v.data->red_mask);
        r.green = ChannelOf(v.data->green_mask);
        r.blue = ChannelOf(v.data->blue_mask);
      }
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
    if (d.data->depth != 32) continue;
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && !r.hasArgb) {
        r.hasArgb = true;
        // Masks 0xff0000, 0xff00 and 0xff leave 0xff000000, which Pixel sets for translucent
        // windows.
        r.alphaBits = ~(v.data->red_mask | v.data->green_mask | v.data->blue_mask);
      }
  }
  return r;
}

}  // namespace plat::qt::x11
