// Runs tools/window_probe and reads its lines. The probe finds a nested compositor's
// output display itself (WINDOW_PROBE_OUTPUT in the environment).
#include "probe.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "run.h"
#include "server.h"

namespace desktop_checks {

// Each question is one run of the probe. Its exit status and printed text come back together, and
// the callers below decide which of the two counts.
Probe::Answer Probe::Ask(const std::vector<std::string>& args) const {
  Argv argv{bin_};
  argv.insert(argv.end(), args.begin(), args.end());
  Output o = Capture(argv);
  return {o.status, o.text};
}

// Only status 0 means yes, so a probe that fails for another reason also reads as not grabbed.
bool Probe::Grabbed() const { return Ask({"grabbed"}).status == 0; }

Verdict Probe::Stacking(pid_t pid, xcb_window_t xterm) const {
  Answer a = Ask({"stacking", std::to_string(pid), Hex(xterm)});
  return {a.status, a.text};
}

Verdict Probe::Raise(pid_t pid, xcb_window_t xterm, int timeoutMs) const {
  Answer a = Ask({"raise", std::to_string(pid), Hex(xterm), std::to_string(timeoutMs)});
  return {a.status, a.text};
}

Verdict Probe::Frame(xcb_window_t window) const {
  Answer a = Ask({"frame", Hex(window)});
  return {a.status, a.text};
}

ClientsResult Probe::Clients(pid_t pid) const {
  ClientsResult r;
  // The whole text is kept for the report; the count is parsed from its front, and the exit status
  // is dropped.
  r.text = Ask({"clients", std::to_string(pid)}).text;
  std::istringstream(r.text) >> r.unlisted;
  return r;
}

Hit Probe::HitAt(int x, int y) const {
  Hit h;
  h.line = Ask({"hit", std::to_string(x), std::to_string(y)}).text;
  std::istringstream in(h.line);
  std::string id;
  in >> id >> h.pid;
  // Read as a word first because a decimal read would stop at the x of a hex id. Base 0 follows
  // the prefix, so "0x1e" gives 30, and an empty answer gives window 0.
  h.window = xcb_window_t(std::strtoul(id.c_str(), nullptr, 0));
  return h;
}

bool Probe::Shot(const std::string& ppm) const { return Ask({"shot", ppm}).status == 0; }

std::optional<RingResult> Probe::Ring(pid_t pid, const std::string& ref, int margin,
                                      const std::string& out) const {
  RingResult r;
  std::istringstream in(Ask({"ring", std::to_string(pid), ref, std::to_string(margin), out}).text);
  // All three numbers must be there, so a run that printed no result is not mistaken for zero
  // darker pixels.
  if (!(in >> r.darker >> r.worst >> r.sprites)) return std::nullopt;
  return r;
}

pid_t Probe::StartListing(pid_t pid, int timeoutMs, const std::string& out,
                          const std::string& err) const {
  // Started rather than captured: the probe runs beside the checks, its answer goes to a file, and
  // the caller holds the pid.
  return Start({bin_, "listing", std::to_string(pid), std::to_string(timeoutMs)}, out, err);
}

pid_t Probe::StartWatch(pid_t pid, xcb_window_t panel, xh::Box strip, int timeoutMs,
                        const std::string& ppm, const std::string& out,
                        const std::string& err) const {
  return Start({bin_, "watch", std::to_string(pid), Hex(panel), std::to_string(strip.x),
                std::to_string(strip.y), std::to_string(strip.w), std::to_string(strip.h),
                std::to_string(timeoutMs), ppm},
               out, err);
}

ListingResult Probe::ReadListing(const std::string& file) {
  ListingResult r;
  std::ifstream in(file);
  std::string first;
  // A missing or empty file gives the default result. Otherwise the first line holds the three
  // counts and each later line is one entry.
  if (!std::getline(in, first)) return r;
  std::istringstream(first) >> r.changes >> r.shown >> r.gone;
  for (std::string line; std::getline(in, line);) r.listed.push_back(line);
  return r;
}

WatchResult Probe::ReadWatch(const std::string& file) {
  WatchResult r;
  std::ifstream in(file);
  // The flag tells a watch that wrote its three numbers from one that left no usable result.
  r.read = bool(in >> r.looks >> r.worst >> r.atMs);
  if (r.read) std::getline(in >> std::ws, r.rest);
  return r;
}

void Probe::DumpTree(const std::string& file) const {
  // The temporary stream closes at the end of this statement, so the file is complete on return.
  std::ofstream(file) << Ask({"tree"}).text << '\n';
}

}  // namespace desktop_checks
