// The atoms the program's X code names, interned once per connection: every request is
// sent before the first reply is read, so a whole list costs one round trip.
#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace plat::qt::x11 {

// The atoms in the order of `names`; 0 for one the server refused.
std::vector<xcb_atom_t> InternAll(xcb_connection_t* c, std::initializer_list<std::string> names);

struct Atoms {
  xcb_atom_t wmState, skipTaskbar, skipPager, above, fullscreen, windowType, typeDock,
      typeToolbar, typeUtility, typeDialog, clientListStacking, workArea, cmOwner,
      comptonShadow, supportingWmCheck, supported, restackWindow, icccmState, motifHints,
      currentDesktop, strut, strutPartial, sticky, wmDesktop, exposureMark,
      wmOwner,  // the window manager's selection, which a new one takes with --replace
      settingsOwner, settingsList,  // the XSETTINGS manager's selection and its list
      netWmName;

  static Atoms Of(xcb_connection_t* c);
};

}  // namespace plat::qt::x11
