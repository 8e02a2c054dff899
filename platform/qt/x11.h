// What the backend needs of the X connection itself: a display check before Qt starts,
// the sprites' own requests (map, move, stack, background), the taskbar and pager
// exclusions, the dialog's frame, flushing, and a prompt end when the connection to the X
// server is lost.
// Everything is a no-op off X11.
#pragma once

#include <cstdint>
#include <functional>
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
// Sleeps `ms` milliseconds watching the connection: a server that goes away during a long
// pause ends the process at once, not at the next pump. False off X11, without sleeping.
bool SleepWatching(uint32_t ms);

// Keeps a window out of the taskbar and the pager. Called before the toolkit maps a
// window, since a window manager drops the state of a withdrawn one.
void SkipTaskbarAndPager(QWidget& window);
// For a managed window that is withdrawn and shown again often: the exclusion is asked of
// the window manager again each time it has mapped it, since it drops the state of a
// window it withdraws and may do so only after the window was shown again.
void SkipWhenMapped(QWidget& window);
// A managed window about to be withdrawn (hidden, or going): the window manager drops its
// state while the window is still in its client list, and a task list that hears of it
// lists the window until the list changes. Until the next SkipTaskbarAndPager it takes a
// window type that task lists leave out.
void Withdrawing(QWidget& window);
// A managed window that is going, hidden (after Withdrawing) and not yet destroyed. The
// window manager withdraws it only once it hears of the unmap; a task list that looks at
// the window meanwhile, after it was destroyed, reads neither its state nor its type and
// lists it as an untitled window until its client list changes again. So it is destroyed
// only once the window manager has marked it withdrawn (WM_STATE) and the task lists have
// had a moment to hear of it, or after a time limit. True when that moment has come; the
// toolkit's loop is woken then. Leaving comes before Forget.
void Leaving(QWidget& window);
bool MayDestroy(QWidget& window);
// A managed window shown again before the window manager has withdrawn it: it would drop
// the state set for this map. The map is held back until it has (a short while at most)
// and `map` runs then, from the toolkit's loop or a sleep; false when nothing holds it
// back, and the caller maps at once.
bool MapWhenWithdrawn(QWidget& window, std::function<void()> map);

// A fixed dialog frame: a title with the close box, moved but never resized, minimised or
// maximised. The toolkit's own hints always offer a resize (and a resize handle), so ours
// replace them once it has created the window; it writes them only then and when the
// flags change. Its fixed size gives the equal smallest and largest size.
// Its type: a utility window, then a dialog for a window manager that knows no utility.
// KWin ignores the Motif minimise: it offers one on every window it focuses when mapped
// (normal windows and dialogs) and on every window transient for one that is not shown,
// never on a utility window transient for nothing. So the toolkit sees a plain window (it
// makes a dialog without a parent transient for its client leader), and RunModal asks for
// the focus itself. openbox offers a minimise on all but menus and toolbars, whatever asked.
void FixedDialogFrame(QWidget& window);

// Shadows. A compositing manager draws a shadow the size of the window's box behind every
// window it does not know better of, and most of them leave the bounding shape out of it
// (XWayland does not honour the shape at all). Some honour a property that asks for no
// shadow (NoShadow); the others draw none for a window of the 32-bit visual, whose pixels
// outside the outline are left transparent. Both are chosen by what the server reports: a
// compositing manager owns the selection _NET_WM_CM_S0, and the screen has such a visual.
bool CompositorRunning();
bool HasTranslucentVisual();
void NoShadow(QWidget& window);
// Some compositing managers make up their mind about a window's shadow at the first change
// of its place or stacking, which may come before its first map, when they have not yet
// looked at its visual: a translucent window then keeps a shadow for as long as it stays
// mapped. An unmap and a map at once after its first map make them look again; both go
// in one flush, so that nothing is drawn in between.
void ForgetEarlyShadow(QWidget& window);

// Sprites bypass the window manager, so the program maps, moves and stacks them itself,
// each with one request and no round trip. All return false off X11.
bool Map(QWidget& window);
bool Unmap(QWidget& window);
// `serverPainted`: the window shows only its background, so the toolkit need not hear
// of the move.
bool Move(QWidget& window, int x, int y, bool serverPainted);
// The window is going: its moves are no longer ours.
void Forget(QWidget& window);
// A window manager that is its own compositing manager paints and stacks by its own list,
// in which override-redirect windows have a layer above everything: it paints them over
// its docks whatever their place in the X stacking order, or restacks them over its docks
// at its next change. Under such a one that restacks on request (_NET_RESTACK_WINDOW) the
// sprites are managed windows, which it keeps in its ordinary layer, under the docks.
// Found once, when the first window is made, from the owners of _NET_WM_CM_S0 and
// _NET_SUPPORTING_WM_CHECK (one client), _NET_SUPPORTED, and a window kept above the
// ordinary ones (a dock): without one, override-redirect sprites stay where they are put.
bool SpritesManaged();
// Raises a managed window to the top of its layer, asked as a pager asks; `justShown`:
// asked again once the window manager has mapped it.
void RaiseManaged(QWidget& window, bool justShown);
// Stacks the window directly below `sibling`; sibling 0: at the top of everything.
bool StackBelow(QWidget& window, unsigned long sibling);
// Fills the window with a colour (0x00BBGGRR) that the server itself keeps painted.
bool SetBackground(QWidget& window, uint32_t color);
bool CanSetBackground();

// The stacking order of the root's children is followed from the server's events, so these
// ask the server nothing unless the client list, the work area or the set of windows
// changed. `ours` tells the program's windows, `sprite` the ones that live in the ordinary
// band; a sprite that the window manager leaves above a dock is put back under it.
void WatchStacking(bool (*ours)(unsigned long window), bool (*sprite)(unsigned long window));
// The lowest of the windows the window manager keeps above the ordinary ones, as a child
// of the root (a frame, when it reparents): the frame of a dock, of a window kept above
// or of a full-screen one from the EWMH client list, or a panel of the window manager's
// own that lies wholly outside the work area. 0 when there is none.
unsigned long LowestKeptAbove();
// Moves on whenever another program's window or the window manager's client list changed.
unsigned long RestackEpoch();
// Whether another program's window on the screen lies above the window, below the docks,
// or the window stands above a dock: a raise would change the order.
bool Covered(QWidget& window);

}  // namespace plat::qt::x11
