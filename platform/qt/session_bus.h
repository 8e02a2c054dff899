// The toolkit's accessibility bridge looks for the session bus as the toolkit starts; with
// no bus configured, the D-Bus library would start one of its own ("autolaunch"): a
// helper process, a daemon that outlives the game and a file in the home folder.
#pragma once

namespace plat::qt {

// Where the session names no bus (no DBUS_SESSION_BUS_ADDRESS, no user bus socket in
// XDG_RUNTIME_DIR), gives the D-Bus library an address it refuses at once, so nothing
// is started. A bus that exists is left for the toolkit to use. Call before the
// application object is made.
void KeepSessionBusUnstarted();

}  // namespace plat::qt
