// The window manager's selection owner or check window, its client's pid through the X-Resource extension, and
// its command line and environment from /proc.
#include "wm_process.h"

#include <xcb/res.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <tuple>
#include <type_traits>

#include "tools/common/xcb/properties.h"

namespace desktop_checks {
namespace {

// What the X-Resource query takes for each client it is asked about, {window, what to
// tell}, under the library's own type.
template <typename... A>
std::tuple<A...> ArgumentsOf(xcb_res_query_client_ids_cookie_t (*)(A...));
using ClientAsked = std::remove_const_t<
    std::remove_pointer_t<std::tuple_element_t<2, decltype(ArgumentsOf(&xcb_res_query_client_ids))>>>;

std::optional<pid_t> ClientPid(xcb_connection_t* c, xcb_window_t w) {
  const ClientAsked asked{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
  xcb_res_query_client_ids_reply_t* r =
      xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &asked), nullptr);
  if (!r) return std::nullopt;
  std::optional<pid_t> pid;
  // Only the pid was asked for: each value is one.
  for (auto it = xcb_res_query_client_ids_ids_iterator(r); it.rem; xcb_res_client_id_value_next(&it))
    if (it.data->length == 4) pid = pid_t(*xcb_res_client_id_value_value(it.data));
  std::free(r);
  return pid;
}

// A /proc file of NUL-ended strings.
std::vector<std::string> Strings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> out;
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\0', at);
    out.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

}  // namespace

xcb_window_t WmWindow(xh::Connection& x) {
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(x.Get(), xcb_get_selection_owner(x.Get(), x.Atom("WM_S0")), nullptr);
  const xcb_window_t w = owner ? owner->owner : 0;
  std::free(owner);
  if (w) return w;
  const std::vector<uint32_t> check =
      xh::Values32(x, x.Root(), x.Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
  return check.empty() ? 0 : check[0];
}

std::optional<WmProcess> RunningWm(xh::Connection& x) {
  WmProcess wm;
  wm.window = WmWindow(x);
  if (!wm.window) return std::nullopt;
  const std::optional<pid_t> pid = ClientPid(x.Get(), wm.window);
  if (!pid || *pid <= 1) return std::nullopt;
  wm.pid = *pid;
  const std::string proc = "/proc/" + std::to_string(wm.pid);
  wm.argv = Strings(proc + "/cmdline");
  wm.env = Strings(proc + "/environ");
  return wm;
}

}  // namespace desktop_checks
