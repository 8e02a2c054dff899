#include "platform/qt/instance_lock_x11.h"

#include <xcb/xcb.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace plat::qt {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_window_t OwnerOf(xcb_connection_t* c, xcb_atom_t selection) {
  Reply<xcb_get_selection_owner_reply_t> r(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), std::free);
  return r ? r->owner : XCB_NONE;
}

}  // namespace

X11InstanceLock::~X11InstanceLock() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

bool X11InstanceLock::Acquire() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return true;
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {  // the session's display check says why
    xcb_disconnect(c);
    return true;
  }
  connection_ = c;

  xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && screen.rem > 1; ++i) xcb_screen_next(&screen);

  std::string name = "_";
  for (char ch : program_) name += char(std::toupper(static_cast<unsigned char>(ch)));
  name += "_S" + std::to_string(screenNumber);
  Reply<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr),
      std::free);
  if (!atom) return true;

  // An owner needs a window; this one is never mapped.
  const xcb_window_t owner = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen.data->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

  // Look and take under a grab: two copies started at once cannot both see no owner.
  xcb_grab_server(c);
  const bool free = OwnerOf(c, atom->atom) == XCB_NONE;
  if (free) xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
  xcb_ungrab_server(c);
  if (!free) return false;
  return OwnerOf(c, atom->atom) == owner;
}

}  // namespace plat::qt
