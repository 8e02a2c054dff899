// The stacking of the root's children, followed on a connection of its own from the
// server's events so that the sprites' stacking rule needs no round trip: which windows
// the window manager keeps above the ordinary ones, what covers a sprite, and sprites
// put back under a dock that the window manager raised them over.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class QSocketNotifier;

namespace plat::qt::x11 {

class Connection;
class WindowRecord;

class Stacking {
 public:
  // Opens the watching connection and reads the root's children; null when it cannot.
  static std::unique_ptr<Stacking> Open(Connection& x);
  ~Stacking();

  xcb_connection_t* Xcb() const { return watch_; }
  void SetFilters(bool (*ours)(unsigned long), bool (*sprite)(unsigned long));
  // An event of the root's substructure.
  void Follow(const xcb_generic_event_t& e);
  // The window manager's client list or the work area changed.
  void KeptAboveChanged();
  unsigned long Epoch() const { return epoch_; }
  bool BandCheckDue() const { return bandCheckDue_; }
  // Every shown sprite above the lowest kept-above window goes back directly under it.
  void KeepSpritesInBand();
  xcb_window_t LowestKeptAbove();
  // Of the root's child that holds the window (its frame, when managed).
  bool Viewable(WindowRecord& r);
  bool Covered(WindowRecord& r);
  // Stacks `w` below `sibling` (0: at the top), and follows it at once.
  void Restack(xcb_window_t w, xcb_window_t sibling);

 private:
  struct Child {
    xcb_window_t id = 0;
    int x = 0, y = 0, w = 0, h = 0;  // the outer box, borders included
    bool viewable = false;
  };
  Stacking(Connection& x, xcb_connection_t* watch);
  size_t IndexOf(xcb_window_t w) const;
  Child* Find(xcb_window_t w);
  void Place(Child c, xcb_window_t sibling, bool top);
  void ReadChildren();
  void FindKeptAbove();
  size_t LowestKeptAboveIndex();
  size_t PlaceOf(WindowRecord& r);
  bool IsOurs(xcb_window_t w) const { return ours_ && ours_(w); }
  void BandCheckSoon();

  Connection& x_;
  xcb_connection_t* watch_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::vector<Child> children_;  // bottom first
  // Found again (with round trips) only when the client list or the work area changed
  // or a window appeared.
  std::unordered_set<xcb_window_t> keptAbove_;
  bool keptAboveKnown_ = false;
  bool (*ours_)(unsigned long) = nullptr;
  bool (*sprite_)(unsigned long) = nullptr;
  bool bandCheckDue_ = false;
  unsigned long epoch_ = 0;  // moves on at every change of another program's windows
};

// `ours` tells the program's windows, `sprite` the ones that live in the ordinary band.
void WatchStacking(bool (*ours)(unsigned long window), bool (*sprite)(unsigned long window));
// The lowest of the windows the window manager keeps above the ordinary ones, as a child
// of the root; 0 when there is none.
unsigned long LowestKeptAbove();
// Moves on whenever another program's window or the window manager's client list changed.
unsigned long RestackEpoch();
// Whether another program's window on the screen lies above the window, below the docks,
// or the window stands above a dock: a raise would change the order.
bool Covered(WindowRecord& r);
// Stacks the window directly below `sibling`; sibling 0: at the top of everything.
bool StackBelow(WindowRecord& r, unsigned long sibling);

}  // namespace plat::qt::x11
