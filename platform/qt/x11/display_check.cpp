// The display checks made before the toolkit opens its own connection.
#include "platform/qt/x11/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace plat::qt::x11 {

bool XcbPlatformRequested() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // Only the first three letters count: "xcb;wayland" passes, "wayland;xcb" does not.
  return platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
}

bool DisplayReachable(std::string& why) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    why = "DISPLAY is not set";
    return false;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even when it fails, so the error is read from it first, and the
  // disconnect that frees it runs on both paths.
  const int error = xcb_connection_has_error(c);
  xcb_disconnect(c);
  if (error != 0) {
    why = std::string("cannot open display \"") + display + "\"";
    return false;
  }
  return true;
}

}  // namespace plat::qt::x11
