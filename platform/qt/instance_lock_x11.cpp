#include "platform/qt/instance_lock_x11.h"

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/qt/x11/atoms.h"
#include "platform/qt/x11/xcb_reply.h"
#include "platform/window.h"

namespace plat::qt {
namespace {

xcb_window_t OwnerOf(xcb_connection_t* c, xcb_atom_t selection) {
  const auto r = x11::Own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
  return r ? r->owner : XCB_NONE;
}

}  // namespace

X11InstanceLock::X11InstanceLock(const char* program) : program_(program) {}

X11InstanceLock::~X11InstanceLock() {
  notifier_.reset();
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
  const std::vector<xcb_atom_t> atoms = x11::InternAll(c, {name + "_S" + std::to_string(screenNumber), name + "_FORWARD"});
  selection_ = atoms[0];
  forward_ = atoms[1];
  if (selection_ == XCB_NONE) return true;

  // An owner needs a window; this one is never mapped.
  const xcb_window_t owner = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen.data->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  owner_ = owner;

  // Look and take under a grab: two copies started at once cannot both see no owner.
  xcb_grab_server(c);
  const xcb_window_t holder = OwnerOf(c, selection_);
  if (holder == XCB_NONE) xcb_set_selection_owner(c, owner, selection_, XCB_CURRENT_TIME);
  xcb_ungrab_server(c);
  if (holder != XCB_NONE) {
    holder_ = holder;
    return false;
  }
  held_ = OwnerOf(c, selection_) == owner;
  return held_;
}

void X11InstanceLock::CallHolderForward() {
  if (connection_ == nullptr || holder_ == XCB_NONE || forward_ == XCB_NONE) return;
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = holder_;
  ev.type = forward_;
  // No event mask: the server hands it to the client that made the window, and no other.
  xcb_send_event(connection_, 0, holder_, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&ev));
  // A round trip, so that the message is through before this copy ends. A holder that
  // has gone since makes an error, which nobody waits for.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void X11InstanceLock::Listen() {
  if (!held_ || notifier_) return;
  notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
  Read();  // what came before the notifier watched
}

// Only "come forward" is taken from anyone, and only as a client message of our atom to
// our window; its data is never read.
void X11InstanceLock::Read() {
  while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
    if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
      const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
      if (m->window == owner_ && m->type == forward_ && forward_ != XCB_NONE)
        DesktopAsksForward();
    }
    std::free(e);
  }
  // A broken connection stays readable; the toolkit's own connection reports the loss.
  if (xcb_connection_has_error(connection_)) notifier_->setEnabled(false);
}

}  // namespace plat::qt
