// The requests that keep compositing managers from drawing shadows behind the sprites.
#include "platform/qt/x11/shadows.h"

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {

bool HasTranslucentVisual() {
  const Connection* x = Connection::Get();
  return x && x->Visual().hasArgb;
}

void NoShadow(WindowRecord& r) {
  const Connection* x = Connection::Get();
  // Atom 0 is no atom, so there is no property to set and nothing is sent.
  if (!x || !x->Atom().comptonShadow) return;
  const uint32_t off = 0;
  xcb_change_property(x->Xcb(), XCB_PROP_MODE_REPLACE, r.Id(), x->Atom().comptonShadow,
                      XCB_ATOM_CARDINAL, 32, 1, &off);
}

void ForgetEarlyShadow(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return;
  const xcb_window_t w = r.Id();
  // Counted just as Unmap counts its own, since this one is asked for by us too.
  ++r.unmapsAsked;
  xcb_unmap_window(x->Xcb(), w);
  // The server handles one connection's requests in order, so the window ends up mapped.
  xcb_map_window(x->Xcb(), w);
  xcb_flush(x->Xcb());
}

}  // namespace plat::qt::x11
