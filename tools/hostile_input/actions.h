// The hostile moves, each drawn from one seeded generator so that a run can be replayed:
// presses of every button on the game's windows and on the bare desktop, chords, drags,
// fast repeats, a second copy started, and the polite closes (the window manager's
// delete, the pager's close, Alt+F4 on a focused sprite).
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "tools/desktop_checks/input.h"
#include "tools/desktop_checks/server.h"
#include "tools/window_probe/session.h"

namespace hostile {

class Actions {
 public:
  Actions(probe::Session& s, desktop_checks::Input& input, std::mt19937_64& rng)
      : s_(s), input_(input), server_(s.X()), rng_(rng) {}

  // One move of input on the game's windows or the desktop; its name.
  std::string Play(pid_t game);
  // One polite close of the game, of a kind drawn at random; its name.
  std::string Close(pid_t game);
  // How many of each move were made.
  const std::map<std::string, long>& Counts() const { return counts_; }

 private:
  struct Target {
    xcb_window_t id = 0;
    int x = 0, y = 0;  // on the root, inside the window
    int w = 0, h = 0;  // the window's size; 0 for the root
    std::string Text() const;  // for the log: " on WxH 0xID at X,Y"
  };
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  int Button() { return Uniform(1, 5); }
  std::optional<Target> Sprite(pid_t game);
  std::optional<Target> Desktop();
  void AfterDesktopPress(int button);
  // Whether the pointer, moved to the target, is over it: a sprite moves every pass, and a
  // press meant for it must not land on a panel (icewm 3.3's taskbar dies of a burst of
  // wheel presses) or another program's window.
  bool OnTarget(const Target& t);
  std::string Count(const std::string& name);

  std::string Click(const Target& t, const char* where);
  std::string Chord(const Target& t);
  std::string Drag(const Target& t);
  std::string Repeat(const Target& t);
  std::string SecondCopy(pid_t game);
  std::string DeleteWindow(pid_t game);
  std::string NetClose(pid_t game);
  std::string AltF4(pid_t game);

  probe::Session& s_;
  desktop_checks::Input& input_;
  desktop_checks::Server server_;
  std::mt19937_64& rng_;
  std::map<std::string, long> counts_;

 public:
  std::string build;  // where the game's program is, for the second copy
  // A second copy that did not end on its own, or ended with another status: what it did.
  std::string secondCopyFault;
};

}  // namespace hostile
