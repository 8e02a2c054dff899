// The autopilot's record of passes: a pass ends where the game sleeps (every tick of the
// main loop and every step of a script). Per phase it counts the passes and the process's
// wake-ups (voluntary context switches, every thread, and the loop thread's alone), and it
// keeps the phases in order, run-length coded, so that a trace of the game's X requests
// can be split into its passes: with marking on, each pass's end is also written into the
// game's own request stream as one NoOperation request, which nothing else sends.
#pragma once

#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <string>

namespace tools {

class PassLog {
 public:
  static constexpr int kPhases = 5;
  // One letter a phase in the run-length line: title, start, walk, crash, completion (goal).
  static constexpr char kLetters[kPhases + 1] = "TSWCG";

  // `mark` sends one marker request at each pass's end; null: no marks.
  explicit PassLog(void (*mark)() = nullptr) : mark_(mark) { Read(lastAll_, lastLoop_); }

  // Called as the game is about to sleep, with what it was doing in the pass now ending.
  void EndPass(int phase) {
    if (mark_) mark_();
    long all = 0, loop = 0;
    Read(all, loop);
    Tally& t = tallies_[size_t(phase)];
    ++t.passes;
    t.wakes += all - lastAll_;
    t.loopWakes += loop - lastLoop_;
    lastAll_ = all;
    lastLoop_ = loop;
    if (phase != runPhase_) Flush();
    runPhase_ = phase;
    ++runLength_;
  }

  void Print(const char* const names[kPhases]) {
    Flush();
    long passes = 0;
    for (int p = 0; p < kPhases; ++p) {
      const Tally& t = tallies_[size_t(p)];
      passes += t.passes;
      std::printf("%s_passes=%ld\n%s_wakes=%ld\n%s_loop_wakes=%ld\n", names[p], t.passes,
                  names[p], t.wakes, names[p], t.loopWakes);
    }
    std::printf("passes=%ld\nmarked=%d\npass_phases=%s\n", passes, mark_ ? 1 : 0, runs_.c_str());
  }

 private:
  struct Tally {
    long passes = 0, wakes = 0, loopWakes = 0;
  };

  // RUSAGE_SELF sums over all the process's threads; RUSAGE_THREAD is the caller's.
  static void Read(long& all, long& loop) {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    all = r.ru_nvcsw;
    getrusage(RUSAGE_THREAD, &r);
    loop = r.ru_nvcsw;
  }

  void Flush() {
    if (runLength_ == 0) return;
    if (!runs_.empty()) runs_ += ' ';
    runs_ += kLetters[runPhase_];
    runs_ += std::to_string(runLength_);
    runLength_ = 0;
  }

  void (*mark_)();
  std::array<Tally, kPhases> tallies_{};
  long lastAll_ = 0, lastLoop_ = 0;
  int runPhase_ = 0;
  long runLength_ = 0;
  std::string runs_;
};

}  // namespace tools
