/*
 * Gathers the docks the caller has listed and those found among the root's shown children, then
 * reads the strut of each. Requests go out in batches before the first reply is read: the
 * children's types, the trees of those that are no docks, the types of what these hold, then the
 * struts. Replies are matched to windows by position alone, so each batch is read in the order it
 * was sent.
 */
#include "platform/qt/x11/docks.h"

#include "platform/qt/x11/atoms.h"
#include "platform/qt/x11/xcb_reply.h"

namespace plat::qt::x11 {
namespace {

using PropertyCookie = xcb_get_property_cookie_t;

// The length counts 32-bit units: 16 hold the twelve values of a partial strut, but a dock type
// named after the sixteenth in a list goes unseen.
PropertyCookie Ask(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  return xcb_get_property(c, 0, w, property, type, 0, 16);
}
Reply<xcb_get_property_reply_t> Read(xcb_connection_t* c, PropertyCookie cookie) {
  return Own(xcb_get_property_reply(c, cookie, nullptr));
}

// The windows' dock types, asked all at once: one round trip.
std::vector<bool> AreDocks(xcb_connection_t* c, const Atoms& a, std::span<const xcb_window_t> ws) {
  std::vector<PropertyCookie> cookies;
  for (const xcb_window_t w : ws) cookies.push_back(Ask(c, w, a.windowType, XCB_ATOM_ATOM));
  std::vector<bool> docks;
  for (const PropertyCookie& cookie : cookies) docks.push_back(Holds(Values(Read(c, cookie)), a.typeDock));
  return docks;
}

// Bars outside the client list: the root's shown children of the dock type, or with a
// child of it (the unmanaged frame a tiling window manager puts its bar in).
std::vector<DockWindow> Unlisted(xcb_connection_t* c, const Atoms& a,
                                 std::span<const stacking::Child> children,
                                 const std::unordered_set<uint32_t>& skip) {
  std::vector<xcb_window_t> tops;
  for (const stacking::Child& child : children)
    if (child.viewable && !skip.contains(child.id)) tops.push_back(child.id);
  std::vector<DockWindow> found;
  const std::vector<bool> self = AreDocks(c, a, tops);
  std::vector<xcb_query_tree_cookie_t> trees;
  for (size_t i = 0; i < tops.size(); ++i)
    if (self[i]) found.push_back({tops[i], tops[i], {}});
    else trees.push_back(xcb_query_tree(c, tops[i]));
  std::vector<DockWindow> inner;  // {frame, client} of each child, to be asked at once
  // `trees` has no entry for a child that is itself a dock, so its index runs apart from i: with
  // self {false, true, false}, tops[2] reads trees[1].
  size_t at = 0;
  for (size_t i = 0; i < tops.size(); ++i) {
    if (self[i]) continue;
    const auto tree = Own(xcb_query_tree_reply(c, trees[at++], nullptr));
    // No reply when the window is gone by now; `at` has already moved on, so the next child still
    // gets its own tree.
    if (!tree) continue;
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    for (int j = 0; j < xcb_query_tree_children_length(tree.get()); ++j) inner.push_back({tops[i], ids[j], {}});
  }
  std::vector<xcb_window_t> clients;
  for (const DockWindow& d : inner) clients.push_back(d.client);
  const std::vector<bool> held = AreDocks(c, a, clients);
  // A frame holding two docks gives two entries with the same frame.
  for (size_t i = 0; i < inner.size(); ++i)
    if (held[i]) found.push_back(inner[i]);
  return found;
}

}  // namespace

Strut StrutOf(std::span<const uint32_t> partial, std::span<const uint32_t> whole) {
  auto at = [](std::span<const uint32_t> v, size_t i) { return int32_t(v[i]); };
  // Eleven values count as none. An older strut of {0, 0, 0, 40} gives bottom 40 and leaves the
  // last eight fields at their defaults.
  if (partial.size() >= 12)
    return {at(partial, 0), at(partial, 1), at(partial, 2), at(partial, 3), at(partial, 4),
            at(partial, 5), at(partial, 6), at(partial, 7), at(partial, 8), at(partial, 9),
            at(partial, 10), at(partial, 11)};
  if (whole.size() >= 4) return {.left = at(whole, 0), .right = at(whole, 1), .top = at(whole, 2), .bottom = at(whole, 3)};
  return {};
}

std::vector<DockWindow> FindDocks(xcb_connection_t* c, const Atoms& a,
                                  std::span<const DockWindow> listed,
                                  std::span<const stacking::Child> children,
                                  const std::unordered_set<uint32_t>& skip) {
  // Duplicates are not removed: only `skip` keeps a listed dock from being found again.
  std::vector<DockWindow> docks(listed.begin(), listed.end());
  for (const DockWindow& d : Unlisted(c, a, children, skip)) docks.push_back(d);
  std::vector<std::pair<PropertyCookie, PropertyCookie>> cookies;
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  for (const DockWindow& d : docks) {
    // Selected before the strut is asked for, so a change made after the read is still reported.
    // The mask replaces what this connection had selected on that window.
    xcb_change_window_attributes(c, d.client, XCB_CW_EVENT_MASK, &mask);
    cookies.push_back({Ask(c, d.client, a.strutPartial, XCB_ATOM_CARDINAL),
                       Ask(c, d.client, a.strut, XCB_ATOM_CARDINAL)});
  }
  for (size_t i = 0; i < docks.size(); ++i) {
    const auto partial = Read(c, cookies[i].first);
    const auto whole = Read(c, cookies[i].second);
    docks[i].strut = StrutOf(Values(partial), Values(whole));
  }
  return docks;
}

}  // namespace plat::qt::x11
