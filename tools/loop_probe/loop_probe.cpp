// Times the real game's main loop on the Qt backend in play: it starts a game from the
// start panel, parks the bombs far off so that the figure walks on undisturbed, and takes
// the interval between the pumps of two walking passes as one pass. After PASSES
// intervals (default 1000, following WARMUP uncounted walking passes, default 25) it
// prints its figures as key=value lines on stdout and asks the game to end, which it then
// does in its own way.
//
//   loop_probe [PASSES [WARMUP]]
//
// Besides the period it splits each pass into the game's work (pump end to the sleep),
// the sleep's overshoot past what was asked, and the pump, and gives the process's CPU
// time (every thread) and the loop thread's over the counted passes. Before the game it
// times 250 bare 40 ms sleeps: what a wake-up costs and how late it comes on this machine,
// the floor of any such loop.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/hooks.h"
#include "tools/common/cpu_time.h"
#include "tools/common/run_game.h"
#include "tools/common/stats.h"
#include "tools/common/steer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class LoopProbe final : public plat::KeepTick {
 public:
  LoopProbe(long passes, long warmup) : passes_(size_t(passes)), warmup_(warmup) {
    periods_.reserve(passes_);
    work_.reserve(passes_ + 1);
    oversleep_.reserve(passes_ + 1);
    pumps_.reserve(passes_ + 1);
  }

  void Sleep(plat::Backend& b, uint32_t ms) override {
    const Clock::time_point start = Clock::now();
    b.Sleep(ms);
    if (!Counting()) return;
    work_.push_back(Ms(start - pumpEnd_));
    oversleep_.push_back(Ms(Clock::now() - start) - ms);
  }

  void Pump(plat::Backend& b) override {
    const Clock::time_point start = Clock::now();
    // A walking pass pumps once, at its end; the scripts pump in "INIT" and "COMPLETE".
    const bool walking = taro::sScene == taro::kWait;
    b.Pump();
    pumpEnd_ = Clock::now();
    steer_.AfterPump();
    if (!started_ && taro::sScene == taro::kResetScr && taro::frmStart.Peek() &&
        taro::frmStart->Visible()) {
      started_ = true;
      taro::frmStart->DeliverMouseDown(0, plat::kLeftButton, 0, 10, 10);  // the start zone
    }
    if (!walking || done_) return;
    if (Counting()) {
      periods_.push_back(Ms(start - lastPump_));
      pumps_.push_back(Ms(pumpEnd_ - start));
    } else if (++walkPasses_ == warmup_) {
      cpu0_ = tools::CpuSeconds();
      thread0_ = tools::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
      wall0_ = start;
    }
    lastPump_ = start;
    if (periods_.size() == passes_) Finish(start);
  }

 private:
  bool Counting() const { return walkPasses_ >= warmup_ && !done_; }

  void Finish(Clock::time_point end) {
    done_ = true;
    const double cpu = tools::CpuSeconds() - cpu0_;
    const double thread = tools::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0_;
    const double wall = Ms(end - wall0_) / 1000.0;
    const tools::Summary period = tools::Summarize(periods_), work = tools::Summarize(work_),
                         over = tools::Summarize(oversleep_), pump = tools::Summarize(pumps_);
    const double n = double(periods_.size());
    std::printf("passes=%zu\n", periods_.size());
    std::printf("period_median_ms=%.3f\nperiod_p99_ms=%.3f\n", period.median, period.p99);
    std::printf("period_max_ms=%.3f\nperiod_min_ms=%.3f\n", period.max, period.min);
    std::printf("work_median_us=%.1f\nwork_p99_us=%.1f\n", work.median * 1e3, work.p99 * 1e3);
    std::printf("oversleep_median_us=%.1f\noversleep_p99_us=%.1f\n", over.median * 1e3,
                over.p99 * 1e3);
    std::printf("pump_median_us=%.1f\npump_p99_us=%.1f\n", pump.median * 1e3, pump.p99 * 1e3);
    std::printf("cpu_per_pass_us=%.1f\nloop_thread_cpu_per_pass_us=%.1f\n", cpu / n * 1e6,
                thread / n * 1e6);
    std::printf("cpu_share_pct=%.4f\n", wall > 0 ? 100.0 * cpu / wall : 0.0);
    std::fflush(stdout);
    taro::sScene = taro::kEnd;  // as the menu's exit command would ask
  }

  const size_t passes_;
  const long warmup_;
  long walkPasses_ = 0;
  bool started_ = false, done_ = false;
  tools::GoalSteer steer_{-1};  // the whole walk, 3300 passes: more than are timed
  Clock::time_point lastPump_, pumpEnd_, wall0_;
  double cpu0_ = 0, thread0_ = 0;
  std::vector<double> periods_, work_, oversleep_, pumps_;
};

// Bare sleeps of one tick: the CPU time a wake-up costs on this machine, and how late the
// system wakes a sleeper, which no loop can do better than.
void PrintSleepFloor(int sleeps) {
  std::vector<double> late;
  late.reserve(size_t(sleeps));
  const double cpu0 = tools::CpuSeconds();
  for (int i = 0; i < sleeps; ++i) {
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    late.push_back(Ms(Clock::now() - start) - 40);
  }
  const double cpu = tools::CpuSeconds() - cpu0;
  const tools::Summary over = tools::Summarize(std::move(late));
  std::printf("floor_cpu_per_pass_us=%.1f\n", cpu / sleeps * 1e6);
  std::printf("floor_oversleep_median_us=%.1f\nfloor_oversleep_p99_us=%.1f\n",
              over.median * 1e3, over.p99 * 1e3);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const char* tool = "loop_probe";
  const long passes = tools::NumberArg(tool, argc > 1 ? argv[1] : nullptr, 1000, 1, 1000000);
  const long warmup = tools::NumberArg(tool, argc > 2 ? argv[2] : nullptr, 25, 1, 1000000);
  PrintSleepFloor(250);
  tools::RunGameWith<LoopProbe>(tool, argv[0], passes, warmup);
}
