// What the backend needs of the X connection itself: a display check before Qt starts,
// the taskbar and pager exclusions of the sprites, flushing, and a prompt end when the
// connection to the X server is lost. Everything is a no-op off X11.
#pragma once

#include <string>

class QWidget;

namespace plat::qt::x11 {

// True when Qt will use the xcb platform (QT_QPA_PLATFORM unset or naming xcb).
bool XcbPlatformRequested();
// Opens and closes a connection to the display Qt would use; on failure tells why.
bool DisplayReachable(std::string& why);

// Binds to the application's connection; a lost connection then ends the process with one
// line on stderr and status 1.
void Attach();
// Ends the process now if the connection has been lost.
void CheckConnection();
void Flush();

// Keeps a window out of the taskbar and the pager. Called before every map, since the
// window manager drops the state of a withdrawn window.
void SkipTaskbarAndPager(QWidget& window);

// Sprites bypass the window manager, which would hold them inside the work area; this
// stacks one among the ordinary windows by hand: above the top-most ordinary window
// and the program's other sprites, below docks, taskbars and windows kept on top.
void StackAsSprite(QWidget& sprite);
bool IsSprite(const QWidget& window);

}  // namespace plat::qt::x11
