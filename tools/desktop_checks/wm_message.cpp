// The client message as the desktop conventions send it: to the root, for the clients that
// redirect its structure (the window manager).
#include "wm_message.h"

#include <algorithm>

namespace desktop_checks {

void AskWindowManager(xh::Connection& x, xcb_window_t window, const char* type,
                      std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = window;
  m.type = x.Atom(type);
  std::copy(data.begin(), data.end(), m.data.data32);
  xcb_send_event(x.Get(), 0, x.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(x.Get());
}

}  // namespace desktop_checks
