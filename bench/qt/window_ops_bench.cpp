// The cost of the window operations the game repeats every few milliseconds, on a real X
// server: time per call and heap allocations per call made on the calling thread.
//   scripts/with-desktop.sh build/bench/qt_desktop_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/api.h"
#include "platform/qt/qt_session.h"
#include "platform/window.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
}  // namespace

// Every allocation of the process passes here; only the measured thread's are counted.
extern "C" void* malloc(size_t n) {
  if (t_counting) ++t_allocations;
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t n, size_t size) {
  if (t_counting) ++t_allocations;
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t n) {
  if (t_counting) ++t_allocations;
  return __libc_realloc(p, n);
}

namespace {

const plat::WindowDesign kParticle{.name = "frmDot", .backColor = 0x00808080};

struct Sprites {
  Sprites() {
    for (int i = 0; i < 20; ++i) {
      windows.push_back(std::make_unique<plat::Window>(kParticle));
      plat::Window& w = *windows.back();
      w.CreateNative();
      w.Move(float(1500 + 600 * i), 3000);
      w.SetWidth(50 * 15);
      w.SetHeight(50 * 15);
      w.Show();
    }
    for (int i = 0; i < 10; ++i) {
      plat::Sleep(10);
      plat::DoEvents();
    }
  }
  std::vector<std::unique_ptr<plat::Window>> windows;
};

template <class Op>
void Measure(benchmark::State& state, Op op) {
  Sprites sprites;
  long allocations = 0, calls = 0;
  int round = 0;
  for (auto _ : state) {
    t_allocations = 0;
    t_counting = true;
    for (auto& w : sprites.windows) op(*w, round);
    t_counting = false;
    allocations += t_allocations;
    calls += long(sprites.windows.size());
    ++round;
    state.PauseTiming();
    plat::DoEvents();  // the events the calls cause are the toolkit's, not the call's
    state.ResumeTiming();
  }
  state.counters["allocs/call"] = double(allocations) / double(calls);
  state.SetItemsProcessed(calls);
}

void BM_Move(benchmark::State& s) {
  Measure(s, [](plat::Window& w, int r) { w.SetLeft(w.Left() + (r % 2 ? 15.0f : -15.0f)); });
}
void BM_Recolour(benchmark::State& s) {
  Measure(s, [](plat::Window& w, int r) { w.SetBackColor(plat::Color(0x010101 * (r % 256))); });
}
void BM_HideShow(benchmark::State& s) {
  Measure(s, [](plat::Window& w, int r) { w.SetVisible(r % 2 == 0); });
}
void BM_Raise(benchmark::State& s) {
  Measure(s, [](plat::Window& w, int) { w.Show(); });
}
// A fixed count: every call also sends the window manager an event, and a flood of them
// would keep it busy long after the run.
BENCHMARK(BM_Move)->Iterations(1000);
BENCHMARK(BM_Recolour)->Iterations(1000);
BENCHMARK(BM_HideShow)->Iterations(1000);
BENCHMARK(BM_Raise)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  benchmark::Initialize(&argc, argv);
  plat::qt::QtSession session("window_ops_bench", argv[0]);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
