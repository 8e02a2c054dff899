// The connection's life and its atom caches.
#include "tools/common/xcb/connection.h"

#include <vector>

#include "tools/common/xcb/reply.h"

namespace xh {

// Opens the display and keeps two atom caches, one by name and one by number. Atom() answers from
// the first and falls back on Preload(), which fills both; AtomName() uses the second. Where the
// connection failed, the screen stays null and the root 0, so Ok() has to be asked first.
Connection::Connection(const char* display) : c_(xcb_connect(display, nullptr)) {
  if (!Ok()) return;
  screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  root_ = screen_->root;
}

Connection::~Connection() { xcb_disconnect(c_); }

bool Connection::Ok() const { return c_ && !xcb_connection_has_error(c_); }

int Connection::Fd() const { return xcb_get_file_descriptor(c_); }

void Connection::Flush() { xcb_flush(c_); }

// The server handles requests in order, so the answer to this cheap question proves the earlier
// ones are done.
void Connection::Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

xcb_atom_t Connection::Atom(std::string_view name) {
  if (auto it = atoms_.find(std::string(name)); it != atoms_.end()) return it->second;
  Preload({name});
  return atoms_[std::string(name)];
}

void Connection::Preload(std::initializer_list<std::string_view> names) {
  std::vector<std::pair<std::string, xcb_intern_atom_cookie_t>> asked;
  for (std::string_view n : names)
    if (!atoms_.count(std::string(n)))
      asked.emplace_back(std::string(n), xcb_intern_atom(c_, 0, uint16_t(n.size()), n.data()));
  for (auto& [name, cookie] : asked) {
    auto r = Own(xcb_intern_atom_reply(c_, cookie, nullptr));
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    // A failed intern is kept as XCB_ATOM_NONE too, and so is not asked again.
    atoms_[name] = a;
    if (a != XCB_ATOM_NONE) names_[a] = name;
  }
}

std::string Connection::AtomName(xcb_atom_t atom) {
  if (auto it = names_.find(atom); it != names_.end()) return it->second;
  auto r = Own(xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr));
  if (!r) return {};
  std::string name(xcb_get_atom_name_name(r.get()), size_t(xcb_get_atom_name_name_length(r.get())));
  names_[atom] = name;
  return name;
}

}  // namespace xh
