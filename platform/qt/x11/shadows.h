// Shadows. A compositing manager draws a shadow the size of the window's box behind every
// window it does not know better of, and most leave the bounding shape out of it. Some
// honour a property that asks for none; the others draw none for a window of the 32-bit
// visual, whose pixels outside the outline stay transparent.
#pragma once

namespace plat::qt::x11 {

class WindowRecord;

bool HasTranslucentVisual();
void NoShadow(WindowRecord& r);
// A compositing manager may choose a shadow before it looked at the visual: an unmap and a
// map at once after the first map, in one flush, make it look again.
void ForgetEarlyShadow(WindowRecord& r);

}  // namespace plat::qt::x11
