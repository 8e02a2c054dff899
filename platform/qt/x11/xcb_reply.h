// Replies of xcb, owned and freed with the struct, and the 32-bit list properties read
// from them (atoms or windows).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace plat::qt::x11 {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

inline Reply<xcb_get_property_reply_t> ListProperty(xcb_connection_t* c, xcb_window_t w,
                                                    xcb_atom_t property, xcb_atom_t type) {
  return Own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr));
}

inline std::span<const uint32_t> Values(const Reply<xcb_get_property_reply_t>& r) {
  if (!r || r->format != 32) return {};
  return {static_cast<const uint32_t*>(xcb_get_property_value(r.get())),
          size_t(xcb_get_property_value_length(r.get()) / 4)};
}

inline bool Holds(std::span<const uint32_t> list, uint32_t value) {
  for (uint32_t v : list)
    if (v == value) return true;
  return false;
}

}  // namespace plat::qt::x11
