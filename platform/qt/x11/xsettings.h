// The desktop's scale as its XSETTINGS manager publishes it (the owner of _XSETTINGS_S0
// and its _XSETTINGS_SETTINGS list), read as a raw fact, and the watch that hears it change.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

#include "platform/qt/x11/atoms.h"

namespace plat::qt::x11 {

struct PublishedSettings {
  std::optional<double> dpi;  // Xft/DPI in dots per inch
  int32_t windowScale = 0;    // Gdk/WindowScalingFactor; 0 where unset
};

// Asked of the server now; nothing where no manager runs or its list is ill-formed.
PublishedSettings ReadPublishedSettings();
// Starts hearing, on the watching connection, of a new manager and of its list changing.
void WatchSettings(xcb_connection_t* watch, xcb_window_t root, const Atoms& atoms);
// Whether the event on the watching connection tells that the published settings may have
// changed: a new owner of the selection (then watched from now on), or its list rewritten.
bool IsSettingsChange(xcb_connection_t* watch, const xcb_generic_event_t& e);

}  // namespace plat::qt::x11
