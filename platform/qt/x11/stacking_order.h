// The root window's stacking order as the program mirrors it, and the rules read from it:
// the band under the lowest kept-above window, whether a sprite is covered, and whether a
// move brings hidden pixels of one of ours into view.
// Plain data in, plain data out: the caller reads the X server and makes the round trips,
// so these rules are tested on hand-made event sequences without a server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_set>
#include <variant>
#include <vector>

namespace plat::qt::x11::stacking {

// A child of the root as the mirror knows it.
struct Child {
  uint32_t id = 0;
  int x = 0, y = 0, w = 0, h = 0;  // the outer box, borders included
  bool viewable = false;
};

// The events of the root's substructure that move or show its children, with the fields
// of the server's events that the order needs.
struct Created {
  uint32_t window = 0;
  int x = 0, y = 0, width = 0, height = 0, border = 0;
};
struct Destroyed {
  uint32_t window = 0;
};
struct Mapped {
  uint32_t window = 0;
};
struct Unmapped {
  uint32_t window = 0;
};
struct Reparented {
  uint32_t window = 0, parent = 0;
  int x = 0, y = 0;
};
struct Configured {
  uint32_t window = 0;
  uint32_t aboveSibling = 0;  // 0: the bottom of the order
  int x = 0, y = 0, width = 0, height = 0, border = 0;
};
struct Gravitated {
  uint32_t window = 0;
  int x = 0, y = 0;
};
struct Circulated {
  uint32_t window = 0;
  bool onTop = false;  // else to the bottom
};
using StackEvent = std::variant<Created, Destroyed, Mapped, Unmapped, Reparented, Configured,
                                Gravitated, Circulated>;

// What an event meant beyond the order itself, for the caller to act on.
struct Heard {
  // Another program's window changed: the epoch moved and a band check is due.
  bool othersChanged = false;
  // The kept-above windows are to be found again (a window appeared that may be a panel).
  bool keptAboveStale = false;
  uint32_t oursMapped = 0;  // one of ours was mapped; 0: none
};

// A restack for the caller to send: `window` directly under `sibling`.
struct Restack {
  uint32_t window = 0, sibling = 0;
  bool operator==(const Restack&) const = default;
};

struct OuterSize {
  int w = 0, h = 0;  // borders included
};

// A window's place on the root.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// What the order cannot learn from the events alone; the caller answers, with round trips
// where need be. An empty function answers "no" (or nothing found).
struct Inputs {
  std::function<bool(uint32_t)> ours;    // a window of this program
  std::function<bool(uint32_t)> sprite;  // a sprite; empty: the band rule is off
  // The root's children kept above the ordinary ones (docks, windows kept above,
  // full-screen ones, a window manager's own panel). Asked only when stale.
  std::function<std::unordered_set<uint32_t>(std::span<const Child>)> keptAbove;
  // The root's child that holds a client window (its frame), asked for a window that is
  // not itself a child; 0: none. The caller may cache it, checking it with Contains.
  std::function<uint32_t(uint32_t)> frameOf;
  // A window just reparented to the root: its size; zeros when it is gone already.
  std::function<OuterSize(uint32_t)> outerSize;
};

class Order {
 public:
  Order(uint32_t root, int screenWidth, int screenHeight, Inputs inputs);

  // The children as the server listed them, bottom first (after asking for the events, so
  // that no change falls between the two).
  void Reset(std::vector<Child> children);
  Heard Follow(const StackEvent& e);
  // The window manager's client list or work area changed: the kept-above set is stale.
  void KeptAboveChanged();
  // A restack of ours, known before the server reports it: `window` directly under
  // `sibling`, or on top when `sibling` is 0.
  void Restacked(uint32_t window, uint32_t sibling);

  // Every shown sprite above the lowest shown kept-above window goes back directly under
  // it, their order among themselves kept: the restacks to send, already in the mirror.
  std::vector<Restack> KeepSpritesInBand();
  bool BandCheckDue() const { return bandCheckDue_; }
  // False once something may have changed which windows are kept above.
  bool KeptAboveKnown() const { return keptAboveKnown_; }
  // Moves on at every change of another program's windows that the mirror hears of.
  unsigned long Epoch() const { return epoch_; }

  // The lowest shown kept-above window; 0: none.
  uint32_t LowestKeptAbove();
  // Out of its band, or another program's viewable window on the screen lies between it
  // and the band: a raise would change what is seen.
  bool Covered(uint32_t window);
  // The root's child that holds `window` (itself or its frame); null: none known.
  const Child* Holding(uint32_t window);
  // Whether moving the shown window from `from` to `to` brings pixels of it into view that
  // the screen's edges or the shown windows above it hid: the server then sends exposures.
  bool MoveReveals(uint32_t window, Rect from, Rect to);

  // The whole order as it stands (places, sizes, shown and kept above), as one number: a
  // raise sent over an order that is still the same has done all it could.
  uint64_t Fingerprint();

  bool Contains(uint32_t window) const { return IndexOf(window) < children_.size(); }
  std::span<const Child> Children() const { return children_; }
  // Which windows are ours and which are sprites, told once the program knows.
  void Watch(std::function<bool(uint32_t)> ours, std::function<bool(uint32_t)> sprite);

 private:
  size_t IndexOf(uint32_t window) const;
  size_t PlaceOf(uint32_t window);
  size_t LowestKeptAboveIndex();
  bool Ours(uint32_t window) const { return inputs_.ours && inputs_.ours(window); }
  void Place(Child c, uint32_t sibling, bool top);
  void Erase(uint32_t window);
  void BandCheckSoon();
  // Each follows its event; false: one that cannot leave a sprite under a dock.
  bool Apply(const Created& e, Heard& heard);
  bool Apply(const Destroyed& e, Heard& heard);
  bool Apply(const Mapped& e, Heard& heard);
  bool Apply(const Unmapped& e, Heard& heard);
  bool Apply(const Reparented& e, Heard& heard);
  bool Apply(const Configured& e, Heard& heard);
  bool Apply(const Gravitated& e, Heard& heard);
  bool Apply(const Circulated& e, Heard& heard);

  uint32_t root_;
  int screenWidth_, screenHeight_;
  Inputs inputs_;
  std::vector<Child> children_;  // bottom first
  std::unordered_set<uint32_t> keptAbove_;
  bool keptAboveKnown_ = false;
  bool bandCheckDue_ = false;
  unsigned long epoch_ = 0;
};

}  // namespace plat::qt::x11::stacking
