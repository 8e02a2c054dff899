#include "user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "failure.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "screens.h"

namespace soak {
namespace {

using plat::headless::DialogAction;
using plat::headless::WindowState;

// Chances per pump. Title pumps come one a pass (40 ms), so a start comes after about ten
// passes and an exit after about eight games.
constexpr double kNoiseChance = 0.01;
constexpr double kStartChance = 0.1;
constexpr double kMenuChance = 0.01;
constexpr double kExitChance = kStartChance / 8;
// Half the games are played by a skilled player, who dodges every bomb that can be dodged
// and so plays for minutes, the other half by a clumsy one, who presses the button at
// random and crashes within seconds.
constexpr double kSkilledChance = 0.5;
constexpr double kClumsyPressChance = 0.03;
constexpr double kSkilledNoiseChance = 0.0005;  // a skilled player rarely presses at random
constexpr double kSlips[] = {0.0, 0.0, 0.01, 0.05};  // how often one misses the moment
constexpr int kLookAhead = 20;  // passes a skilled player thinks ahead about pressing

// Menu item indices of the pop-up: "バージョン情報", the separator, "終了".
constexpr int32_t kDismiss = -1, kVersion = 0, kQuit = 2;
constexpr int32_t kLabel1 = 0, kLabel2 = 1;  // the start panel's zones
constexpr uint32_t kMaxPolls = 100;          // a dialog that takes this many is hung
// Where an input that the taskbar takes is sent instead: no window of the game is there.
constexpr int32_t kNowhere = -32768;

const WindowState* StateOf(const plat::headless::HeadlessBackend& hb, plat::Window* w) {
  return w ? hb.State(*w) : nullptr;
}

bool Shown(const plat::headless::HeadlessBackend& hb, plat::Window* w) {
  const WindowState* s = StateOf(hb, w);
  return s && s->visible;
}

bool Is(const WindowState* s, const char* name) {
  return s && s->design->name && std::strcmp(s->design->name, name) == 0;
}

const char* ButtonName(int16_t b) {
  return b == plat::kLeftButton ? "L" : b == plat::kRightButton ? "R" : "M";
}

std::string TargetName(const WindowState* s, int32_t label) {
  if (!s) return "desktop";
  std::string n = s->design->name ? s->design->name : "?";
  if (label >= 0) n += "/label" + std::to_string(label + 1);
  return n;
}

}  // namespace

void User::BeginRun() {
  pressed_.reset();
  grab_ = 0;
}

void User::BeginGame() {
  skilled_ = rng_.Chance(kSkilledChance);
  slip_ = rng_.Pick(kSlips);
}

int16_t User::AnyButton() {
  static constexpr int16_t kButtons[] = {plat::kLeftButton, plat::kRightButton,
                                         plat::kMiddleButton};
  return rng_.Pick(kButtons);
}

void User::OnPump() {
  model_ = taro::sScene;
  const bool title = taro::sScene == taro::kResetScr && Shown(hb_, taro::frmStart.Peek());
  if (title) skilled_ = false;
  if (rng_.Chance(skilled_ ? kSkilledNoiseChance : kNoiseChance)) Noise();
  if (title) {
    Title();
  } else if (Shown(hb_, taro::Form1.Peek())) {
    Play();
  }
}

void User::Title() {
  const double r = rng_.Unit();
  if (r < kStartChance) {
    ++stats_.starts;
    const int16_t button = rng_.Chance(0.7) ? plat::kLeftButton : plat::kMiddleButton;
    PressZone(kLabel1, button, rng_.Chance(0.5) ? Kind::kPress : Kind::kClick, kNoChoice, false);
  } else if (r < kStartChance + kMenuChance) {
    PressZone(kLabel1, plat::kRightButton, rng_.Chance(0.5) ? Kind::kPress : Kind::kClick,
              rng_.Chance(0.7) ? kVersion : kDismiss, false);
  } else if (r < kStartChance + kMenuChance + kExitChance) {
    ++stats_.exits;
    if (rng_.Chance(0.5)) {
      PressZone(kLabel2, AnyButton(), Kind::kClick, kNoChoice, true);
    } else {
      PressZone(kLabel1, plat::kRightButton, Kind::kPress, kQuit, true);
    }
  }
}

void User::Play() {
  if (!skilled_) {
    if (rng_.Chance(kClumsyPressChance)) PressButton();
    return;
  }
  if (taro::sScene != taro::kWait || !forecast_.Ready()) return;
  plat::Window* player = taro::frmPlayer.Peek();
  if (!Shown(hb_, player)) return;
  const Figure figure{player->Left(), player->Top(), player->Width()};
  std::vector<Threat> threats;
  for (size_t i = 0; i < 2; ++i) {  // the two bombs that fly
    taro::FrmBomb* bomb = taro::aBomb[i].Peek();
    if (!Shown(hb_, bomb)) continue;
    threats.push_back({bomb->Left(), bomb->Top(), bomb->Width(), bomb->Height(),
                       taro::nTppX * bomb->nSpeed});
  }
  if (forecast_.FirstHit(figure, threats, Forecast::kNoPress) == 0) return;
  // Press as soon as a dodge saves the figure, so that the next dodge is ready in time; if
  // none would, when the hit comes latest.
  const int now = forecast_.FirstHit(figure, threats, 0);
  bool press = now == 0;
  for (int delay = 1; delay <= kLookAhead && !press; ++delay) {
    const int later = forecast_.FirstHit(figure, threats, delay);
    if (later == 0 || later > now) break;
    press = delay == kLookAhead;
  }
  if (press && !rng_.Chance(slip_)) PressButton();
}

void User::PressButton() {
  const WindowState* s = StateOf(hb_, taro::Form1.Peek());
  if (!s) return;
  const plat::PixelGeometry& g = s->geometry;
  for (int tries = 0; tries < 16; ++tries) {
    const int32_t x = g.x + rng_.Between(0, g.width - 1), y = g.y + rng_.Between(0, g.height - 1);
    if (Reachable(x, y) && hb_.HitTest(x, y) == s) {
      Inject(x, y, AnyButton(), rng_.Chance(0.7) ? Kind::kPress : Kind::kClick);
      return;
    }
  }
}

// A pixel of one of the start panel's zones that the panel's outline lets through.
void User::PressZone(int32_t label, int16_t button, Kind kind, int32_t menuChoice, bool exit) {
  const WindowState* s = StateOf(hb_, taro::frmStart.Peek());
  if (!s) return;
  const plat::PixelGeometry& g = s->geometry;
  for (int tries = 0; tries < 64; ++tries) {
    const int32_t x = g.x + rng_.Between(0, g.width - 1), y = g.y + rng_.Between(0, g.height - 1);
    int32_t hit = -1;
    if (Reachable(x, y) && hb_.HitTest(x, y, &hit) == s && hit == label) {
      Inject(x, y, button, kind, menuChoice, exit);
      return;
    }
  }
}

void User::Noise() {
  const plat::headless::ScreenConfig& c = hb_.Config();
  int32_t x = rng_.Between(0, c.widthPx - 1), y = rng_.Between(0, c.heightPx - 1);
  const double r = rng_.Unit();
  if (r < 0.6) {
    // Any pixel of a window the game shows, in or out of its outline, or just beside it.
    std::vector<const WindowState*> shown;
    for (const WindowState* s : hb_.Windows())
      if (s->visible) shown.push_back(s);
    if (!shown.empty()) {
      const plat::PixelGeometry& g = rng_.Pick(shown)->geometry;
      const int32_t margin = r < 0.5 ? 0 : 3;
      x = g.x + rng_.Between(-margin, g.width - 1 + margin);
      y = g.y + rng_.Between(-margin, g.height - 1 + margin);
    }
  } else if (r < 0.8) {
    for (int tries = 0; tries < 8 && hb_.HitTest(x, y); ++tries) {  // the empty desktop
      x = rng_.Between(0, c.widthPx - 1);
      y = rng_.Between(0, c.heightPx - 1);
    }
  } else if (r < 0.9) {
    x = rng_.Between(-50, c.widthPx + 50);  // past the edges, where the pointer stops
    y = rng_.Between(-50, c.heightPx + 50);
  }  // else: any pixel of the screen
  const double k = rng_.Unit();
  const Kind kind = k < 0.6 ? Kind::kPress : k < 0.9 ? Kind::kClick : Kind::kRelease;
  Inject(x, y, AnyButton(), kind, rng_.Chance(0.5) ? kVersion : kDismiss);
}

bool User::Reachable(int32_t x, int32_t y) const {
  const plat::headless::ScreenConfig& c = hb_.Config();
  return x >= 0 && x < c.widthPx && y >= 0 && y < c.heightPx && !OnTaskbar(c, x, y);
}

// The pointer stops at the screen's edges, and the taskbar takes what lands on it.
void User::Reach(int32_t& x, int32_t& y, std::string& effect) const {
  const plat::headless::ScreenConfig& c = hb_.Config();
  x = std::clamp(x, 0, c.widthPx - 1);
  y = std::clamp(y, 0, c.heightPx - 1);
  if (OnTaskbar(c, x, y)) {
    effect = " (on the taskbar)";
    x = y = kNowhere;
  }
}

void User::Inject(int32_t x, int32_t y, int16_t button, Kind kind, int32_t menuChoice,
                  bool exit) {
  bool sent = false;
  if (kind != Kind::kRelease) sent = Press(x, y, button, menuChoice, exit);
  if (kind != Kind::kPress) sent = Release(x, y, button, exit) || sent;
  if (sent) ++stats_.inputs;
}

bool User::Press(int32_t x, int32_t y, int16_t button, int32_t menuChoice, bool exit) {
  std::string effect;
  Reach(x, y, effect);
  int32_t label = -1;
  const WindowState* s = hb_.HitTest(x, y, &label);
  if (Is(s, "frmStart") && label == kLabel1) {
    if (button == plat::kRightButton) {
      int32_t choice = menuChoice == kNoChoice ? kDismiss : menuChoice;
      if (choice == kQuit && !exit) choice = kDismiss;
      hb_.QueueMenuChoice(choice);
      ++stats_.menus;
      if (choice == kVersion) ++stats_.dialogs;
      if (choice == kQuit) model_ = taro::kEnd;
      effect = " -> menu, choice " + std::to_string(choice);
    } else {
      model_ = taro::kInit;
      effect = " -> start";
    }
  } else if (Is(s, "Form1")) {
    if (model_ != taro::kMovie && model_ != taro::kResetScr) model_ = taro::kPush;
    ++stats_.pushes;
    effect = " -> push";
  }
  if (s) pressed_ = Pressed{s->id, label, button};
  grab_ = s ? s->id : 0;
  grabButton_ = button;
  hb_.InjectPress(x, y, button);
  Trail("pass " + std::to_string(g_where.pass) + ", scene " + std::string(taro::sScene) +
        ": press " + ButtonName(button) + " at " + std::to_string(x) + "," + std::to_string(y) +
        " on " + TargetName(s, label) + effect);
  return true;
}

bool User::Release(int32_t x, int32_t y, int16_t button, bool exit) {
  std::string effect;
  Reach(x, y, effect);
  int32_t label = -1;
  const WindowState* s = hb_.HitTest(x, y, &label);
  // A release goes to the window that took the press; only the release of the pressed
  // button ends the press, and a left one over the same zone of that window clicks.
  bool completes = false;
  if (grab_ != 0 && pressed_ && pressed_->button == button) {
    completes = button == plat::kLeftButton && pressed_->window == grab_ && s &&
                s->id == grab_ && label == pressed_->label;
    pressed_.reset();
  }
  if (button == grabButton_) grab_ = 0;
  if (completes && Is(s, "frmStart") && label == kLabel2) {
    if (!exit) return false;  // exits are the user's rare decision, not an accident
    model_ = taro::kEnd;
    effect = " -> exit";
  }
  hb_.InjectRelease(x, y, button);
  Trail("pass " + std::to_string(g_where.pass) + ", scene " + std::string(taro::sScene) +
        ": release " + ButtonName(button) + " at " + std::to_string(x) + "," + std::to_string(y) +
        " on " + TargetName(s, label) + (completes ? " (click)" : "") + effect);
  return true;
}

void User::SettleDialog() {
  if (dialogOpen_ && !closing_) Fail("the version dialog closed on Escape");
  dialogOpen_ = false;
}

void User::OnModal() {
  plat::Window* dialog = taro::frm_Version.Peek();
  if (!dialog || !Shown(hb_, dialog)) Fail("a modal loop runs without the version dialog shown");
  if (hb_.ModalsRun() != modalsSeen_) {  // a fresh dialog
    SettleDialog();
    dialogOpen_ = true;
    modalsSeen_ = hb_.ModalsRun();
    closing_ = false;
    polls_ = 0;
  } else if (closing_) {
    Fail(std::string("the version dialog is still open after ") + lastAction_);
  }
  if (++polls_ > kMaxPolls) Fail("the version dialog does not close");
  const double r = rng_.Unit();
  if (r < 0.3) {
    hb_.QueueDialogAction(DialogAction::kEscape);  // no cancel button: stays open
    lastAction_ = "Escape";
  } else if (r < 0.6) {
    hb_.QueueDialogAction(DialogAction::kEnter);
    lastAction_ = "Enter";
  } else if (r < 0.9) {
    hb_.QueueDialogAction(DialogAction::kCloseBox);
    lastAction_ = "its close box";
  } else {
    lastAction_ = "its close box, with nothing queued";
  }
  closing_ = r >= 0.3;
  Trail("pass " + std::to_string(g_where.pass) + ": dialog, " + lastAction_);
}

}  // namespace soak
