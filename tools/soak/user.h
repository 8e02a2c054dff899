// The simulated user: presses and clicks with every button at random pixels of every window
// the game shows and of the empty desktop, starts games, dodges (now well, now at random),
// opens the menu and the version dialog, and, rarely, exits.
//
// Every input is injected at the start of a pump, just before the backend delivers it, so
// the window it reaches is known when it is made. From that the user keeps a model of what
// the handlers must do: the scene they leave, the menus and dialogs they open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forecast.h"
#include "platform/headless/headless.h"
#include "rng.h"

namespace soak {

struct UserStats {
  uint64_t inputs = 0, starts = 0, pushes = 0, menus = 0, dialogs = 0, exits = 0;
};

class User {
 public:
  User(plat::headless::HeadlessBackend& hb, Rng& rng) : hb_(hb), rng_(rng) {}

  void BeginRun();   // the windows of the last run are gone, and with them its press
  void BeginGame();  // a new player: skilled or not, with a reaction of their own
  void OnPump();
  void OnModal();
  // After the pump that ran a dialog's modal call: the dialog must have been closed by
  // Enter or its close box, never by Escape.
  void SettleDialog();

  // What the handlers of the last pump must have left in sScene.
  std::string_view ExpectedScene() const { return model_; }
  uint64_t MenusExpected() const { return stats_.menus; }
  uint64_t DialogsExpected() const { return stats_.dialogs; }
  const UserStats& Stats() const { return stats_; }

 private:
  enum class Kind { kPress, kClick, kRelease };
  static constexpr int32_t kNoChoice = -2;

  void Title();
  void Play();
  void Noise();
  void PressZone(int32_t label, int16_t button, Kind kind, int32_t menuChoice, bool exit);
  void PressButton();
  void Inject(int32_t x, int32_t y, int16_t button, Kind kind, int32_t menuChoice = kNoChoice,
              bool exit = false);
  bool Press(int32_t x, int32_t y, int16_t button, int32_t menuChoice, bool exit);
  bool Release(int32_t x, int32_t y, int16_t button, bool exit);
  bool Reachable(int32_t x, int32_t y) const;  // on the screen, off the taskbar
  void Reach(int32_t& x, int32_t& y, std::string& effect) const;
  int16_t AnyButton();

  plat::headless::HeadlessBackend& hb_;
  Rng& rng_;
  std::string_view model_;
  // Where the last press went (window, label): a release there completes a click.
  // The press a click may complete, and the window that takes the mouse until its button
  // is released (by the native windows' ids).
  struct Pressed {
    uint64_t window;
    int32_t label;
    int16_t button;
  };
  std::optional<Pressed> pressed_;
  uint64_t grab_ = 0;
  int16_t grabButton_ = 0;
  bool skilled_ = false;
  double slip_ = 0;  // the chance that a skilled player misses the moment to press
  Forecast forecast_;
  uint64_t modalsSeen_ = 0;
  bool dialogOpen_ = false;
  bool closing_ = false;  // the last dialog action must have closed the dialog
  const char* lastAction_ = "";
  uint32_t polls_ = 0;
  UserStats stats_;
};

}  // namespace soak
