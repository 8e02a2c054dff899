// What the window manager and the compositing manager are, as the server reports them.
#pragma once

namespace plat::qt::x11 {

// A compositing manager owns the selection _NET_WM_CM_S0.
bool CompositorRunning();
// A window manager that is its own compositing manager and restacks on request, with a
// window kept above the ordinary ones: sprites are managed there, since it paints
// override-redirect windows over its docks. Found once, when the first window is made.
bool SpritesManaged();

}  // namespace plat::qt::x11
