// A connection to an X display, closed with the object, and its atoms by name, each
// interned once and kept.
#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace xh {

class Connection {
 public:
  // The display named, or $DISPLAY for nullptr; check Ok() before use.
  explicit Connection(const char* display = nullptr);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Ok() const;
  xcb_connection_t* Get() const { return c_; }
  xcb_window_t Root() const { return root_; }
  const xcb_screen_t& Screen() const { return *screen_; }
  int Fd() const;
  void Flush();
  // One round trip: the server has handled every request sent before it.
  void Sync();

  // The atom of that name, interned at its first use; XCB_ATOM_NONE on an error.
  xcb_atom_t Atom(std::string_view name);
  // Interns all of these not yet known in one round trip.
  void Preload(std::initializer_list<std::string_view> names);
  // The atom's name, asked once; empty for an unknown atom.
  std::string AtomName(xcb_atom_t atom);

 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  const xcb_screen_t* screen_ = nullptr;
  std::unordered_map<std::string, xcb_atom_t> atoms_;
  std::unordered_map<xcb_atom_t, std::string> names_;
};

}  // namespace xh
