// Reading a window's properties: lists of 32-bit values (cardinals, atoms, windows) and
// text. Ask* sends the request only, so that many reads share one round trip.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/xcb/connection.h"
#include "tools/common/xcb/reply.h"

namespace xh {

using PropertyReply = Reply<xcb_get_property_reply_t>;

// `longs` is how many 32-bit units may come back.
xcb_get_property_cookie_t AskProperty(Connection& x, xcb_window_t w, xcb_atom_t prop,
                                      xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY,
                                      uint32_t longs = 1024);
PropertyReply TakeProperty(Connection& x, xcb_get_property_cookie_t cookie);

// Whether the window has the property at all (of any type).
bool Exists(const PropertyReply& r);
// The values of a 32-bit property; empty if it is missing, of another format or type.
std::vector<uint32_t> Values32(const PropertyReply& r);
// The bytes of the property as they are (a STRING or UTF8_STRING is text).
std::string Bytes(const PropertyReply& r);

std::vector<uint32_t> Values32(Connection& x, xcb_window_t w, xcb_atom_t prop,
                               xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY, uint32_t longs = 64);
// The first value of a CARDINAL property, if it has one.
std::optional<uint32_t> Cardinal(Connection& x, xcb_window_t w, xcb_atom_t prop);
std::string Text(Connection& x, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type);
std::string Utf8(Connection& x, xcb_window_t w, const char* prop);

}  // namespace xh
