// Map, unmap, move, stack and background of a sprite, as single requests.
#include "platform/qt/x11/sprite_requests.h"

#include <QWidget>
#include <xcb/shape.h>
#include <xcb/xinput.h>

#include "platform/qt/x11/connection.h"
#include "platform/qt/x11/exposure_wait.h"
#include "platform/qt/x11/move_flow.h"
#include "platform/qt/x11/window_record.h"

namespace plat::qt::x11 {

bool Map(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return false;
  xcb_map_window(x->Xcb(), r.Id());
  return true;
}

bool Unmap(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return false;
  ++r.unmapsAsked;
  xcb_unmap_window(x->Xcb(), r.Id());
  return true;
}

bool Move(WindowRecord& r, int x, int y) {
  const Connection* c = Connection::Get();
  // Under the toolkit's own scaling its coordinates are not the server's.
  if (!c || r.Widget().devicePixelRatioF() != 1.0) return false;
  // Where we hear the window manager's answers, one move at a time.
  if (r.managed.stateHeard) {
    MoveManaged(r, x, y);
    return true;
  }
  const uint32_t values[] = {uint32_t(x), uint32_t(y)};
  const xcb_window_t id = r.Id();
  xcb_configure_window(c->Xcb(), id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  const QPoint from = r.Widget().pos();  // the toolkit is told the new place after this
  MovedPainted(r, from.x(), from.y(), x, y);
  return true;
}

// Works around nested mutter's reading of an XWayland window's outline: it cuts the
// outline to the window's size when the outline changes, and keeps that cut through later
// resizes, so a sprite that grows while its outline stays (one sent the size of its part
// at the floor) shows only the rows it had when last shaped. An offset of nothing changes
// no outline but makes the server announce both again, read then at the new size.
bool OutlineAgainAfterResize(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x || !x->Rootless()) return false;
  xcb_shape_offset(x->Xcb(), XCB_SHAPE_SK_BOUNDING, r.Id(), 0, 0);
  xcb_shape_offset(x->Xcb(), XCB_SHAPE_SK_INPUT, r.Id(), 0, 0);
  return true;
}

void HearOf(WindowRecord& r, bool structure, bool exposures) {
  const Connection* x = Connection::Get();
  if (!x || (r.structureMuted == !structure && r.exposuresMuted == !exposures)) return;
  r.structureMuted = !structure;
  r.exposuresMuted = !exposures;
  // The toolkit's own mask for a top-level window, less what is not wanted.
  uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                  XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                  XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_MOTION |
                  XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;
  if (structure) mask |= XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  if (exposures) mask |= XCB_EVENT_MASK_EXPOSURE;
  xcb_change_window_attributes(x->Xcb(), r.Id(), XCB_CW_EVENT_MASK, &mask);
}

// Works around mutter's click-to-focus grab: it grabs buttons 1-3 of an unfocused managed
// window synchronously, freezing the pointer at each press until it replays it, and it
// replays only a press its own stage finds a window under. A sprite that moves or has just
// come up is often not where its stage thinks, and the whole desktop's pointer then stays
// frozen until the sprite is unmapped (forever for the idle start panel). Our own grab of
// every button on the window, asynchronous and reported as the press's implicit grab
// would be, makes the window manager's later grab of the same buttons fail; a sprite never
// takes the focus, so the click-to-focus grab has nothing to do there.
bool ClaimButtons(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x) return false;
  // A grab lives with its window: once for each window the toolkit makes.
  if (r.buttonsClaimed == r.Id()) return true;
  r.buttonsClaimed = r.Id();
  const uint32_t mask = XCB_INPUT_XI_EVENT_MASK_BUTTON_PRESS |
                        XCB_INPUT_XI_EVENT_MASK_BUTTON_RELEASE | XCB_INPUT_XI_EVENT_MASK_MOTION;
  const uint32_t anyModifier = XCB_INPUT_MODIFIER_MASK_ANY;
  const auto cookie = xcb_input_xi_passive_grab_device_unchecked(
      x->Xcb(), XCB_CURRENT_TIME, r.Id(), XCB_NONE, 0 /* any button */,
      XCB_INPUT_DEVICE_ALL_MASTER, 1, 1, XCB_INPUT_GRAB_TYPE_BUTTON, XCB_INPUT_GRAB_MODE_22_ASYNC,
      XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_OWNER_NO_OWNER, &mask, &anyModifier);
  // Only the window manager's grab can fail against ours; nothing to read.
  xcb_discard_reply(x->Xcb(), cookie.sequence);
  return true;
}

void YieldClaimedPress(WindowRecord& r) {
  const Connection* x = Connection::Get();
  if (!x || !r.buttonsClaimed) return;
  // The core pointer, which is device 2 on every X server with XInput 2.
  xcb_input_xi_ungrab_device(x->Xcb(), XCB_CURRENT_TIME, 2);
}

void SendStackBelow(xcb_connection_t* c, xcb_window_t w, xcb_window_t sibling) {
  if (sibling) {
    const uint32_t values[] = {uint32_t(sibling), XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  } else {
    const uint32_t values[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, values);
  }
}

bool CanSetBackground() {
  const Connection* x = Connection::Get();
  return x && x->Visual().TrueColour();
}

bool SetBackground(WindowRecord& r, uint32_t color) {
  if (!CanSetBackground()) return false;
  const Connection& x = *Connection::Get();
  const xcb_window_t w = r.Id();
  const uint32_t pixel = x.Visual().Pixel(color, r.Widget().testAttribute(Qt::WA_TranslucentBackground));
  xcb_change_window_attributes(x.Xcb(), w, XCB_CW_BACK_PIXEL, &pixel);
  xcb_clear_area(x.Xcb(), 0, w, 0, 0, 0, 0);
  return true;
}

}  // namespace plat::qt::x11
