// Finding the compositing manager and whether the window manager manages the sprites.
#include "platform/qt/x11/window_manager.h"

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/stacking.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

xcb_window_t CompositorOwner(const Connection& x) {
  if (!x.Atom().cmOwner) return XCB_WINDOW_NONE;
  const auto owner = Own(xcb_get_selection_owner_reply(
      x.Xcb(), xcb_get_selection_owner(x.Xcb(), x.Atom().cmOwner), nullptr));
  return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

}  // namespace

bool CompositorRunning() {
  const Connection* x = Connection::Get();
  return x && CompositorOwner(*x) != XCB_WINDOW_NONE;
}

bool SpritesManaged() {
  static const bool managed = [] {
    const Connection* x = Connection::Get();
    if (!x) return false;
    const xcb_window_t owner = CompositorOwner(*x);
    const auto check = ListProperty(x->Xcb(), x->Root(), x->Atom().supportingWmCheck, XCB_ATOM_WINDOW);
    const std::span<const uint32_t> wm = Values(check);
    if (owner == XCB_WINDOW_NONE || wm.empty()) return false;
    // Windows of one client share the bits above the resource mask.
    const uint32_t mask = xcb_get_setup(x->Xcb())->resource_id_mask;
    if ((owner & ~mask) != (wm[0] & ~mask)) return false;
    const auto supported = ListProperty(x->Xcb(), x->Root(), x->Atom().supported, XCB_ATOM_ATOM);
    // Without a window kept above the others there is no layer to stay under, and
    // override-redirect windows are stacked as the program asks.
    return Holds(Values(supported), x->Atom().restackWindow) && LowestKeptAbove() != 0;
  }();
  return managed;
}

}  // namespace plat::qt::x11
