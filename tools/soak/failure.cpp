/*
 * Keeps the soak's current position and a ring of recent event lines, and turns a broken check
 * into an exception. Fail throws, and RunSoak hands the caught text to PrintFailure, which adds
 * position and trail. A crash signal takes a separate path that reads only the numbers in g_where,
 * not its string or the trail.
 */
#include "failure.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

namespace soak {

Where g_where;

namespace {

constexpr size_t kTrailLines = 24;
std::array<std::string, kTrailLines> g_trail;
size_t g_trailNext = 0;

// Async-signal-safe output: no allocation, no stdio.
void Put(const char* s) { (void)!write(STDERR_FILENO, s, std::strlen(s)); }
void PutNumber(uint64_t v) {
  char buf[24];
  size_t i = sizeof buf;
  buf[--i] = '\0';
  // Fills in digits from the end of the buffer; the do-while prints 0 as "0".
  do buf[--i] = char('0' + v % 10); while ((v /= 10) != 0 && i > 0);
  Put(buf + i);
}

void OnCrash(int sig) {
  Put("soak: FAILED: crash, signal ");
  PutNumber(uint64_t(sig));
  Put(", seed ");
  PutNumber(g_where.seed);
  Put(", run ");
  PutNumber(g_where.run);
  Put(", pass ");
  PutNumber(g_where.pass);
  Put(" (pass ");
  PutNumber(g_where.runPass);
  Put(" of the run)\n");
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void Fail(std::string what) { throw Violation{std::move(what)}; }

void Trail(std::string line) {
  g_trail[g_trailNext % kTrailLines] = std::move(line);
  ++g_trailNext;
}

void PrintFailure(std::FILE* out, std::string_view what) {
  std::fprintf(out, "soak: FAILED: %.*s\n", int(what.size()), what.data());
  std::fprintf(out, "soak: seed %llu, run %llu, pass %llu (pass %llu of the run)\n",
               (unsigned long long)g_where.seed, (unsigned long long)g_where.run,
               (unsigned long long)g_where.pass, (unsigned long long)g_where.runPass);
  std::fprintf(out, "soak: desktop %s\n", g_where.desktop.c_str());
  const size_t first = g_trailNext > kTrailLines ? g_trailNext - kTrailLines : 0;
  if (first < g_trailNext) std::fprintf(out, "soak: last events:\n");
  for (size_t i = first; i < g_trailNext; ++i)
    std::fprintf(out, "  %s\n", g_trail[i % kTrailLines].c_str());
}

void InstallCrashReport() {
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, OnCrash);
}

}  // namespace soak
