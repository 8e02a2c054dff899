// The CPU cost of one pass of the loop on the idle title screen, on the headless backend
// (the virtual clock makes the pass's sleep free, so only the work is timed).
#include <benchmark/benchmark.h>

#include "game/main_loop.h"
#include "platform/headless/headless.h"
#include "tests/support/reset.h"

namespace {

void BM_IdleTitlePass(benchmark::State& state) {
  plat::headless::HeadlessBackend hb;
  plat::InstallBackend(&hb);
  taro::ResetGameState();
  bool quit = false;
  taro::RunPass(quit);  // power on
  taro::RunPass(quit);  // first title arrangement loads the panel and its neighbours
  for (auto _ : state) {
    taro::RunPass(quit);
    if (hb.Sleeps().size() > 4096) hb.ClearSleeps();
  }
  state.counters["screen_calls_per_pass"] =
      benchmark::Counter(double(hb.ScreenCalls()), benchmark::Counter::kAvgIterations);
  taro::ResetGameState();
  plat::InstallBackend(nullptr);
}
BENCHMARK(BM_IdleTitlePass);

}  // namespace
