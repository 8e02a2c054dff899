// The idle title waits for the next event instead of redoing its arrangement every tick.
// What a skipped pass would have done is nothing: the same desktop happenings, at the same
// virtual times, give the same screen changes with the wait as with the old 40 ms tick,
// none later; and play keeps its tick from the start request to the title's return.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/instance_lock.h"
#include "platform/hooks.h"
#include "platform/instance_lock.h"
#include "tests/game/stage_fixture.h"

namespace {

using plat::headless::DialogAction;
using plat::headless::HeadlessBackend;
using plat::headless::HeadlessInstanceLock;

// The start panel's place on the default desktop: centred, on the floor line at 738.
constexpr int32_t kPanelX = (1024 - 80) / 2, kPanelY = 738 - 39;

struct Timeline {
  std::vector<std::string> lines;  // every request that reached the screen, in order
  std::vector<uint32_t> times;     // when each was sent
  size_t waits = 0;                // idle passes that waited instead of sleeping
  uint64_t pumps = 0;
};

// A script schedules what happens on the desktop; times are virtual milliseconds after
// the program starts.
using Script = std::function<void(HeadlessBackend&)>;

class IdleWaitTest : public StageTest {
 protected:
  // Runs the program from power-on until `endMs`, with the title's wait or with every
  // pass on the tick, on a desktop of its own.
  static Timeline Run(const Script& script, uint32_t endMs, bool wait) {
    HeadlessBackend b;
    plat::InstallBackend(&b);
    taro::ResetGameState();
    b.logging = true;
    script(b);
    b.At(endMs, [] {});  // the end of the script: the last thing to wake a wait
    plat::KeepTick tick;
    std::optional<plat::HookScope> scope;
    if (!wait) scope.emplace(tick);
    bool quit = false;
    while (int32_t(b.TickCount() - endMs) < 0 && !quit) taro::RunPass(quit);
    scope.reset();
    Timeline t{b.log, b.logTimes, b.Waits().size(), b.PumpCount()};
    taro::ResetGameState();
    return t;
  }

  void TearDown() override {
    plat::InstallBackend(&hb);
    StageTest::TearDown();
  }

  // The screen changes of both runs, side by side: the same, and none later with the wait.
  void ExpectSameNoLater(const Timeline& waiting, const Timeline& ticking, size_t upTo = SIZE_MAX) {
    const size_t n = std::min(upTo, ticking.lines.size());
    ASSERT_GE(waiting.lines.size(), n);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(waiting.lines[i], ticking.lines[i]) << "screen change " << i;
      EXPECT_LE(waiting.times[i], ticking.times[i]) << waiting.lines[i] << " (change " << i << ")";
    }
    if (upTo == SIZE_MAX) {
      EXPECT_EQ(waiting.lines.size(), ticking.lines.size());
    }
  }

  // The time of the first line starting with `prefix` at or after `from` ms, or -1.
  static int64_t FirstAt(const Timeline& t, const std::string& prefix, uint32_t from = 0) {
    for (size_t i = 0; i < t.lines.size(); ++i)
      if (t.times[i] >= from && t.lines[i].rfind(prefix, 0) == 0) return t.times[i];
    return -1;
  }
};

// Desktop happenings on the idle title, each in mid-tick, so that the tick takes them up
// to 40 ms late and the wait at once.
struct TitleCase {
  const char* what;
  Script script;
  const char* answer;  // the screen change that answers the happening
  uint32_t atMs;
};

TEST_F(IdleWaitTest, TitleHappeningsGiveTheSameScreenChangesAtOnce) {
  const TitleCase cases[] = {
      {"a taller taskbar",
       [](HeadlessBackend& b) {
         b.At(1013, [&b] {
           plat::headless::ScreenConfig c = b.Config();
           c.workAreaHeightPx = 700;
           b.Configure(c);
         });
       },
       "geometry frmStart", 1013},
      {"a window raised over the panel, then closed",
       [](HeadlessBackend& b) {
         static uint64_t id;
         b.At(1207, [&b] { id = b.AddForeignWindow({kPanelX + 20, kPanelY - 10, 200, 30}); });
         b.At(1400, [&b] { b.RemoveForeign(id); });
       },
       "raise frmStart", 1207},
      {"the menu opened and its version dialog closed",
       [](HeadlessBackend& b) {
         b.At(2051, [&b] {
           b.QueueMenuChoice(0);
           b.QueueDialogAction(DialogAction::kEnter);
           b.InjectPress(kPanelX + 10, kPanelY + 28, plat::kRightButton);
         });
         b.At(2053, [&b] { b.InjectRelease(kPanelX + 10, kPanelY + 28, plat::kRightButton); });
       },
       "destroy frm_Version", 2051},
      {"a press elsewhere on the desktop",
       [](HeadlessBackend& b) { b.At(3001, [&b] { b.InjectClick(5, 5); }); }, nullptr, 0},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Timeline ticking = Run(c.script, 5000, false);
    const Timeline waiting = Run(c.script, 5000, true);
    ExpectSameNoLater(waiting, ticking);
    EXPECT_GT(waiting.waits, 0u);
    EXPECT_EQ(ticking.waits, 0u);
    // 5 s of title on the tick is 125 pumps; the wait pumps only when something happens.
    EXPECT_GE(ticking.pumps, 125u);
    EXPECT_LE(waiting.pumps, 12u);
    if (c.answer == nullptr) continue;
    EXPECT_EQ(FirstAt(waiting, c.answer, 100), c.atMs);
    EXPECT_GT(FirstAt(ticking, c.answer, 100), c.atMs);
  }
}

// A press on the tick's own time is taken at that time either way: the whole game, its
// random bombs (seeded from the clock) and the title's return are the same to the ms.
TEST_F(IdleWaitTest, AGameStartedOnTheTickIsTheSameGameToTheMillisecond) {
  const Script press = [](HeadlessBackend& b) {
    b.At(1000, [&b] { b.InjectClick(kPanelX + 10, kPanelY + 28); });
  };
  const Timeline ticking = Run(press, 30000, false);
  const Timeline waiting = Run(press, 30000, true);
  ASSERT_EQ(waiting.lines, ticking.lines);
  for (size_t i = 0; i < waiting.lines.size(); ++i)
    ASSERT_EQ(waiting.times[i], ticking.times[i]) << waiting.lines[i] << " (change " << i << ")";
  EXPECT_GT(FirstAt(waiting, "visible frmStart 1", 2000), 0) << "the title never came back";
  EXPECT_GT(waiting.waits, 1u);  // before the game and after it
}

// In mid-tick the wait takes the press at once: the start sequence's changes, the same
// up to the bombs' launch (whose randomness follows the clock), come that much earlier.
TEST_F(IdleWaitTest, APressInMidTickStartsTheRiseAtOnce) {
  const Script press = [](HeadlessBackend& b) {
    b.At(1013, [&b] { b.InjectClick(kPanelX + 10, kPanelY + 28); });
  };
  const Timeline ticking = Run(press, 3000, false);
  const Timeline waiting = Run(press, 3000, true);
  size_t launch = 0;  // the first change after the press that places a bomb
  while (launch < ticking.lines.size() &&
         (ticking.times[launch] < 1013 || ticking.lines[launch].rfind("geometry frmBomb", 0) != 0))
    ++launch;
  ASSERT_LT(launch, ticking.lines.size());
  ExpectSameNoLater(waiting, ticking, launch);
  EXPECT_EQ(FirstAt(waiting, "visible frmStart 0", 100), 1013);
  EXPECT_EQ(FirstAt(ticking, "visible frmStart 0", 100), 1040);
}

// The loop's choice, pass by pass: only a title pass that sent nothing waits.
TEST_F(IdleWaitTest, OnlyATitlePassThatSentNothingWaits) {
  Pass();  // power-on: on the tick
  Pass();  // the first title arrangement shows the panel: on the tick
  EXPECT_EQ(hb.Sleeps(), (std::vector<uint32_t>{40, 40}));
  EXPECT_TRUE(hb.Waits().empty());
  hb.At(500, [] {});
  Pass();  // nothing changes: waits until the next happening
  EXPECT_EQ(hb.Waits(), (std::vector<uint32_t>{420}));
  EXPECT_EQ(hb.TickCount(), 500u);

  hb.At(600, [this] {
    plat::headless::ScreenConfig c = hb.Config();
    c.workAreaHeightPx = 720;
    hb.Configure(c);
  });
  Pass();  // waits for the taskbar to change
  Pass();  // moves the panel: on the tick again
  EXPECT_EQ(hb.Waits().size(), 2u);
  EXPECT_EQ(hb.Sleeps().size(), 3u);
  EXPECT_EQ(hb.State(*frmStart)->geometry.y, 720 - 39);

  // A start request is taken at once; from there on every pass keeps the tick.
  hb.InjectClick(kPanelX + 10, kPanelY + 28 - 18);
  Pass();  // nothing to arrange, and the press is already queued: no time passes
  EXPECT_EQ(hb.Waits().back(), 0u);
  ASSERT_EQ(taro::sScene, taro::kInit);
  const size_t waits = hb.Waits().size();
  ASSERT_TRUE(PassUntil(taro::kResetScr, 4000));
  Pass();  // the title's return shows the panel: on the tick
  EXPECT_EQ(hb.Waits().size(), waits);
}

// The desktop held by the copy under test (listening on its backend), and a later copy
// started at `atMs`, refused there; none: the desktop stays quiet.
Script LaterCopyAt(std::optional<uint32_t> atMs) {
  return [atMs](HeadlessBackend& b) {
    auto holder = std::make_shared<HeadlessInstanceLock>("desk");
    ASSERT_TRUE(holder->Acquire());
    holder->ListenOn(&b);
    b.At(atMs.value_or(1), [holder, later = atMs.has_value()] {
      if (!later) return;
      HeadlessInstanceLock second("desk");
      EXPECT_FALSE(plat::FirstCopy(second, "yokeyoke", nullptr));
      EXPECT_EQ(holder->CallsReceived(), 1);
    });
  };
}

// On the idle title a later copy's call wakes the wait at its own time and the next pass
// raises the start panel, once, although nothing covers it; nothing else changes.
TEST_F(IdleWaitTest, ALaterCopyOnTheTitleRaisesThePanelAtOnce) {
  const Timeline quiet = Run(LaterCopyAt(std::nullopt), 3000, true);
  const Timeline called = Run(LaterCopyAt(1207), 3000, true);
  std::vector<std::string> extra;
  size_t q = 0;
  for (size_t i = 0; i < called.lines.size(); ++i) {
    if (q < quiet.lines.size() && called.lines[i] == quiet.lines[q] &&
        called.times[i] == quiet.times[q]) {
      ++q;
      continue;
    }
    extra.push_back(called.lines[i] + " at " + std::to_string(called.times[i]));
  }
  EXPECT_EQ(q, quiet.lines.size()) << "a change of the quiet run is missing";
  EXPECT_EQ(extra, (std::vector<std::string>{"raise frmStart at 1207"}));
  // The pump at 1207 takes the call, the pass after it answers, and the one after that
  // (on the tick, since the raise was sent) finds nothing to do and waits again.
  EXPECT_EQ(called.pumps, quiet.pumps + 3);
  EXPECT_GT(called.waits, quiet.waits);
}

// A call that comes while the panel's own pass is pumping (not waiting) is answered by the
// pass after it, in the same millisecond; the ticking loop answers at its next tick.
TEST_F(IdleWaitTest, ACallTakenInAPumpIsAnsweredWithoutAWait) {
  Pass();
  Pass();  // the panel is shown; the next pass's wait comes after this pump
  HeadlessInstanceLock holder("desk"), second("desk");
  ASSERT_TRUE(holder.Acquire());
  holder.ListenOn(&hb);
  hb.logging = true;
  EXPECT_FALSE(plat::FirstCopy(second, "yokeyoke", nullptr));
  hb.Pump();  // the call reaches the front end: nothing is raised before the wait
  EXPECT_TRUE(hb.log.empty());
  const uint32_t t = hb.TickCount();
  hb.At(t + 500, [] {});
  Pass();  // nothing to send, and a call was taken: no wait
  EXPECT_TRUE(hb.log.empty());
  EXPECT_TRUE(hb.Waits().empty());
  Pass();
  EXPECT_EQ(hb.log, (std::vector<std::string>{"raise frmStart"}));
  EXPECT_EQ(hb.logTimes, (std::vector<uint32_t>{t})) << "the raise waited for a tick";
  Pass();  // answered: the title waits again, sending nothing
  EXPECT_EQ(hb.log.size(), 1u);
  EXPECT_EQ(hb.Waits().size(), 1u);
}

// In play nothing changes: every change up to the title's return is the same, to the
// millisecond, as without the call; back on the title the panel is raised.
TEST_F(IdleWaitTest, ALaterCopyDuringPlayChangesNothingUntilTheTitle) {
  const auto play = [](std::optional<uint32_t> callAt) {
    return [callAt](HeadlessBackend& b) {
      LaterCopyAt(callAt)(b);
      b.At(1000, [&b] { b.InjectClick(kPanelX + 10, kPanelY + 28); });
    };
  };
  for (const uint32_t callAt : {1013u, 1500u, 4007u}) {  // the rise, the countdown, the run
    SCOPED_TRACE(callAt);
    const Timeline quiet = Run(play(std::nullopt), 30000, true);
    const Timeline called = Run(play(callAt), 30000, true);
    const int64_t back = FirstAt(quiet, "visible frmStart 1", 2000);
    ASSERT_GT(back, 0) << "the title never came back";
    size_t i = 0;
    for (; i < quiet.lines.size() && quiet.times[i] <= back; ++i) {
      ASSERT_LT(i, called.lines.size());
      ASSERT_EQ(called.lines[i], quiet.lines[i]) << "change " << i;
      ASSERT_EQ(called.times[i], quiet.times[i]) << called.lines[i];
    }
    EXPECT_GT(FirstAt(called, "raise frmStart", uint32_t(back) + 1), back);
    EXPECT_LT(FirstAt(quiet, "raise frmStart", uint32_t(back) + 1), 0);
  }
}

// The headless wait on its own: at once for queued input or a due happening, else on to
// the next happening, in the order given; with nothing left the clock stands.
TEST_F(IdleWaitTest, TheHeadlessWaitMovesTheClockToTheNextHappening) {
  std::vector<std::string> ran;
  hb.SetTickCount(0xFFFFFFF0u);
  hb.At(0x10, [&] { ran.push_back("b"); });  // past the counter's wrap
  hb.At(0xFFFFFFF8u, [&] { ran.push_back("a"); });
  hb.At(0x10, [&] { ran.push_back("c"); });
  EXPECT_TRUE(hb.WaitForEvent());
  EXPECT_EQ(hb.TickCount(), 0xFFFFFFF8u);
  EXPECT_TRUE(ran.empty());  // a happening takes effect at the pump
  hb.Pump();
  EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
  hb.InjectClick(1, 1);
  EXPECT_TRUE(hb.WaitForEvent());  // input is queued: at once
  EXPECT_EQ(hb.TickCount(), 0xFFFFFFF8u);
  hb.Pump();
  EXPECT_TRUE(hb.WaitForEvent());
  EXPECT_EQ(hb.TickCount(), 0x10u);
  hb.Pump();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(hb.Scheduled(), 0u);
  EXPECT_TRUE(hb.WaitForEvent());
  EXPECT_EQ(hb.TickCount(), 0x10u);
  EXPECT_EQ(hb.Waits(), (std::vector<uint32_t>{8, 0, 0x18, 0}));
}

}  // namespace
