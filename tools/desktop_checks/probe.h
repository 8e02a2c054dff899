// What the checks ask tools/window_probe, whose subcommands hold the stacking, raise,
// frame, task list, hit and picture logic: its answers parsed in this one place into
// typed results, so that no check reads a column by its position.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/common/xcb/tree.h"

namespace desktop_checks {

// A probe's verdict: its exit status and its one line.
struct Verdict {
  int status = -1;
  std::string text;
};

// The game's windows in the client list without the skip-taskbar state: "N 0xID...".
struct ClientsResult {
  long unlisted = -1;
  std::string text;
};

// The root's child a press at a point goes to, and its process: "0xID PID TYPE TITLE".
struct Hit {
  xcb_window_t window = 0;
  pid_t pid = 0;
  std::string line;
};

// Pixels darker than before the game around the sprites: "DARKER WORST SPRITES".
struct RingResult {
  long darker = 0;
  int worst = 0, sprites = 0;
};

// The window manager's client list followed to the game's end: "CHANGES SHOWN GONE" and
// the first few listed windows.
struct ListingResult {
  long changes = -1, shown = -1, gone = -1;
  std::vector<std::string> listed;
};

// The strip under the panel watched through a game: "LOOKS WORST AT_MS[ (REST)]".
struct WatchResult {
  bool read = false;  // the probe wrote its line
  long looks = 0, worst = 0, atMs = 0;
  std::string rest;  // why nothing was watched, if so
};

class Probe {
 public:
  explicit Probe(std::string binary) : bin_(std::move(binary)) {}

  bool Grabbed() const;  // another client holds the keyboard, as an open menu does
  Verdict Stacking(pid_t pid, xcb_window_t xterm) const;
  Verdict Raise(pid_t pid, xcb_window_t xterm, int timeoutMs) const;
  Verdict Frame(xcb_window_t window) const;
  ClientsResult Clients(pid_t pid) const;
  Hit HitAt(int x, int y) const;
  bool Shot(const std::string& ppm) const;
  std::optional<RingResult> Ring(pid_t pid, const std::string& ref, int margin,
                                 const std::string& out) const;
  // The two that run beside the game, their output in files read once they end.
  pid_t StartListing(pid_t pid, int timeoutMs, const std::string& out,
                     const std::string& err) const;
  pid_t StartWatch(pid_t pid, xcb_window_t panel, xh::Box strip, int timeoutMs,
                   const std::string& ppm, const std::string& out, const std::string& err) const;
  static ListingResult ReadListing(const std::string& file);
  static WatchResult ReadWatch(const std::string& file);
  // The root's children as the probe describes them, kept beside a failure.
  void DumpTree(const std::string& file) const;

 private:
  struct Answer {
    int status;
    std::string text;
  };
  Answer Ask(const std::vector<std::string>& args) const;
  std::string bin_;
};

}  // namespace desktop_checks
