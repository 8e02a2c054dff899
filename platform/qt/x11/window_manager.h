// What the window manager and the compositing manager are, as the server reports them,
// and the moment a new window manager has settled in.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <string>

namespace plat::qt::x11 {

// A compositing manager owns the selection _NET_WM_CM_S0.
bool CompositorRunning();
// A window manager that is its own compositing manager and restacks on request, with a
// window kept above the ordinary ones: sprites are managed there, since it paints
// override-redirect windows over its docks. Asked of the server now.
bool SpritesManaged();

// Whether the event on the watching connection tells of a new owner of the window
// manager's selection (a manager started with --replace takes it), once heard of.
bool IsNewWindowManager(xcb_connection_t* watch, const xcb_generic_event_t& e);
// Whether it tells that the compositing manager's selection changed hands.
bool IsCompositorChange(xcb_connection_t* watch, const xcb_generic_event_t& e);

// A new window manager announced itself (`announced`), or, while one settles in, its
// compositor or its supported list changed. Once nothing more has
// changed for a moment (or a while after the announcement at the latest), `settled`,
// set once, runs from within the toolkit's loop. Setting it starts hearing of the selection.
void HearWindowManagerChange(bool announced);
void OnWindowManagerSettled(std::function<void()> settled);
// A compositing manager came or went, also long after the manager settled in: KWin,
// replaced on a loaded machine, starts its own seconds later. `settled` runs after a
// quiet moment as above.
void HearCompositorChange();
// Whether a new window manager is still settling in.
bool WindowManagerSettling();
// The running window manager's name as it gives it; empty when none is known.
std::string WindowManagerName();

}  // namespace plat::qt::x11
