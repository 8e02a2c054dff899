// Property requests and the decoding of their replies.
#include "tools/common/xcb/properties.h"

namespace xh {

// Splits a property read into a request and a later take, so that callers can send many requests
// before waiting. Values32() and Bytes() decode a taken reply and accept a null one; the overloads
// that name a window do both halves at once and cost a round trip each.
xcb_get_property_cookie_t AskProperty(Connection& x, xcb_window_t w, xcb_atom_t prop,
                                      xcb_atom_t type, uint32_t longs) {
  return xcb_get_property(x.Get(), 0, w, prop, type, 0, longs);
}

PropertyReply TakeProperty(Connection& x, xcb_get_property_cookie_t cookie) {
  return Own(xcb_get_property_reply(x.Get(), cookie, nullptr));
}

// The server still replies for a property that is not there, with type None, so a reply alone
// proves nothing.
bool Exists(const PropertyReply& r) { return r && r->type != XCB_ATOM_NONE; }

std::vector<uint32_t> Values32(const PropertyReply& r) {
  if (!r || r->format != 32) return {};
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  // The length is in bytes: 16 bytes make 4 values. On a type mismatch the server sends no bytes,
  // so the list is empty.
  return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

std::string Bytes(const PropertyReply& r) {
  if (!Exists(r)) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                     size_t(xcb_get_property_value_length(r.get())));
}

std::vector<uint32_t> Values32(Connection& x, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type,
                               uint32_t longs) {
  return Values32(TakeProperty(x, AskProperty(x, w, prop, type, longs)));
}

std::optional<uint32_t> Cardinal(Connection& x, xcb_window_t w, xcb_atom_t prop) {
  const std::vector<uint32_t> v = Values32(x, w, prop, XCB_ATOM_CARDINAL, 1);
  if (v.empty()) return std::nullopt;
  return v[0];
}

std::string Text(Connection& x, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
  return Bytes(TakeProperty(x, AskProperty(x, w, prop, type)));
}

std::string Utf8(Connection& x, xcb_window_t w, const char* prop) {
  return Text(x, w, x.Atom(prop), x.Atom("UTF8_STRING"));
}

}  // namespace xh
