// The watching connection: the stacking of the root's children followed from the server's
// events into the mirror (stacking_order.h), which windows the window manager keeps above
// the ordinary ones (with round trips, when they may have changed), and the restacks that
// the band rule calls for, sent.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "platform/qt/x11/docks.h"
#include "platform/qt/x11/stacking_order.h"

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
  // An event of the root's substructure; what it meant beyond the order.
  stacking::Heard Follow(const xcb_generic_event_t& e);
  // The window manager's client list, the work area or a dock's strut changed.
  void KeptAboveChanged() { order_.KeptAboveChanged(); }
  // The published work area or the current desktop changed.
  void WorkAreaChanged() { ++workAreaEpoch_; }
  unsigned long WorkAreaEpoch() const { return workAreaEpoch_; }
  // The root's resource database changed.
  // The resource database or the settings manager's list changed: one epoch for both,
  // and which changed last.
  void ResourcesChanged() { ++resourcesEpoch_; settingsLast_ = false; }
  void SettingsChanged() { ++resourcesEpoch_; settingsLast_ = true; }
  unsigned long ResourcesEpoch() const { return resourcesEpoch_; }
  bool SettingsChangedLast() const { return settingsLast_; }
  unsigned long Epoch() const { return order_.Epoch(); }
  bool BandCheckDue() const { return order_.BandCheckDue(); }
  // Every shown sprite above the lowest kept-above window goes back directly under it.
  void KeepSpritesInBand();
  xcb_window_t LowestKeptAbove();
  // The client of the lowest kept-above window when that one is full screen; 0: none.
  xcb_window_t FullScreenCeiling();
  // Of the root's child that holds the window (its frame, when managed).
  bool Viewable(WindowRecord& r);
  bool Covered(WindowRecord& r);
  uint64_t Fingerprint() { return order_.Fingerprint(); }
  // Whether our move of the window brings pixels of it into view (stacking_order.h).
  bool MoveReveals(WindowRecord& r, stacking::Rect from, stacking::Rect to);
  // The shown docks with their struts and frames on the root.
  void Docks(std::vector<Dock>& out);
  // Moves on whenever Docks may tell something new: the docks found again, or one of
  // their frames moved, shown or hidden.
  unsigned long DocksEpoch();
  // Stacks `w` below `sibling` (0: at the top), and follows it at once.
  void Restack(xcb_window_t w, xcb_window_t sibling);

 private:
  Stacking(Connection& x, xcb_connection_t* watch);
  stacking::Inputs Inputs();
  std::unordered_set<uint32_t> FindKeptAbove(std::span<const stacking::Child> children);
  uint32_t FrameOf(uint32_t window);

  Connection& x_;
  xcb_connection_t* watch_;
  std::unique_ptr<QSocketNotifier> notifier_;
  stacking::Order order_;
  bool (*ours_)(unsigned long) = nullptr;
  std::vector<DockWindow> docks_;
  std::unordered_map<uint32_t, uint32_t> fullScreen_;  // frame to client, found with the rest
  std::unordered_set<uint32_t> stateHeard_;  // clients whose property changes we hear
  unsigned long docksEpoch_ = 0;
  unsigned long workAreaEpoch_ = 0, resourcesEpoch_ = 0;
  bool settingsLast_ = false;
};

// `ours` tells the program's windows, `sprite` the ones that live in the ordinary band.
void WatchStacking(bool (*ours)(unsigned long window), bool (*sprite)(unsigned long window));
// The lowest of the windows the window manager keeps above the ordinary ones, as a child
// of the root; 0 when there is none.
unsigned long LowestKeptAbove();
// Moves on whenever another program's window or the window manager's client list changed.
unsigned long RestackEpoch();
// Whether another program's window on the screen lies above the window, below the docks,
// or the window stands above a dock: a raise would change the order. Not while the order
// is still the one our last raise of it was sent over: that raise was done or refused.
bool Covered(WindowRecord& r);
// The order our raise of the window is sent over, kept in its record.
void RaiseSent(WindowRecord& r);
// The shown docks as the desktop's facts; none off X11.
void ReadDocks(std::vector<Dock>& out);
unsigned long DocksEpoch();
// Moves on whenever the published work area may have changed.
unsigned long WorkAreaEpoch();
// Moves on whenever the root's resource database or the settings manager's list changed.
unsigned long ResourcesEpoch();
// Whether the settings manager's list changed after the resource database did.
bool SettingsChangedLast();
// Stacks the window directly below `sibling`; sibling 0: at the top of everything.
bool StackBelow(WindowRecord& r, unsigned long sibling);

}  // namespace plat::qt::x11
