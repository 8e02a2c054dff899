// Counting requests by pass, and the figures of whole games with their phases.
#include "tools/x_requests/tally.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <utility>

#include "tools/x_requests/needed.h"

namespace xreq {

// Assigns each traced request to the pass it was sent in and sums the passes into figures for
// whole games. Add must see the trace in order, because a marker closes the current pass and a
// reply is matched to the latest request with its connection and sequence number. ReadPhases
// expands the run-length line to one letter per pass, and Report uses the position of a letter as
// the pass index, so both sides must agree on the number of passes.
void Counts::operator+=(const Counts& o) {
  all += o.all;
  needed += o.needed;
  trips += o.trips;
  for (const auto& [name, n] : o.tripsByName) tripsByName[name] += n;
  for (const auto& [name, n] : o.overheadByName) overheadByName[name] += n;
}

Counts& Tally::Current() {
  // Grows the vector on demand; a reference returned earlier may dangle after this, so it is not
  // kept across lines.
  if (passes_.size() <= marks_) passes_.resize(marks_ + 1);
  return passes_[marks_];
}

void Tally::Add(const TraceLine& line) {
  // Sequence numbers are four hex digits, so they fit the low 16 bits and connections cannot
  // collide: connection 1 with sequence 00b4 gives 0x100b4.
  const unsigned long key = (unsigned long)(line.connection) << 16 | line.sequence;
  if (IsPassMark(line)) {
    // Without this, Pass(i) could index past the vector for an empty pass at the end. The marker
    // itself is counted in no pass.
    Current();  // a pass with no request of its own is still a pass
    ++marks_;
  } else if (line.kind == TraceLine::kRequest) {
    Counts& c = Current();
    ++c.all;
    if (Needed(line.name, line.args))
      ++c.needed;
    else
      ++c.overheadByName[line.name];
    sent_[key] = {marks_, line.name};  // a later request with the same number replaces it
  } else if (line.kind == TraceLine::kReply) {
    const auto it = sent_.find(key);
    if (it == sent_.end()) return;
    // The pass exists already, as Current() created it when the request was recorded. A reply that
    // arrives after a marker thus still counts for the earlier pass.
    Counts& c = passes_[it->second.pass];
    ++c.trips;
    ++c.tripsByName[it->second.name];
    sent_.erase(it);  // one round trip however many replies it has
  }
}

std::string ReadPhases(const std::string& runs) {
  std::string phases;
  std::istringstream in(runs);
  std::string run;
  while (in >> run) {
    // One bad run empties the whole result, since skipping it would shift the phases of all later
    // passes.
    if (run.size() < 2 || !std::isupper((unsigned char)run[0])) return {};
    char* end = nullptr;
    const long n = std::strtol(run.c_str() + 1, &end, 10);
    if (*end != '\0' || n <= 0) return {};
    // "T25 S69" becomes 25 times T followed by 69 times S, 94 letters in all.
    phases.append(size_t(n), run[0]);
  }
  return phases;
}

namespace {

std::string Ratio(const Counts& c) {
  char s[32];
  // Avoids dividing by zero; "inf" marks passes whose requests were all overhead.
  if (c.needed == 0) return c.all == 0 ? "1.000" : "inf";  // nothing sent: nothing extra
  std::snprintf(s, sizeof s, "%.3f", double(c.all) / double(c.needed));
  return s;
}

std::string Fixed(double v, int digits) {
  char s[32];
  std::snprintf(s, sizeof s, "%.*f", digits, v);
  return s;
}

// "TranslateCoordinates 155.0, GetProperty 65.3, ...": the most frequent first, per game.
std::string ByName(const std::map<std::string, long>& counts, long games, size_t most) {
  std::vector<std::pair<std::string, long>> v(counts.begin(), counts.end());
  // The pairs come from a map in name order, and the stable sort keeps that order among equal
  // counts, so the output is repeatable.
  std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second > b.second; });
  std::string out;
  for (size_t i = 0; i < v.size() && i < most; ++i) {
    if (!out.empty()) out += ", ";
    out += v[i].first + " " + Fixed(double(v[i].second) / double(games), 1);
  }
  return out.empty() ? "none" : out;
}

}  // namespace

std::string Report(const Tally& tally, const std::string& phases) {
  const size_t first = phases.find('S');
  if (first == std::string::npos) return "";
  // Games begin at each start sequence; the later games are those after the first crash.
  std::vector<size_t> starts;
  // Only the first S of a run starts a game: in "TTSSWCSW" first is 2 and starts holds 2 and 6, so
  // passes 2 to 5 are the first game. The test i == first comes before phases[i - 1], which keeps
  // the index valid when first is 0.
  for (size_t i = first; i < phases.size(); ++i)
    if (phases[i] == 'S' && (i == first || phases[i - 1] != 'S')) starts.push_back(i);
  Counts whole, firstGame, laterGames, firstCrash, laterCrash;
  std::map<char, Counts> byPhase;
  for (size_t i = first; i < phases.size(); ++i) {
    // Pass does no bounds check, so the tally needs at least as many passes as `phases` has
    // letters.
    const Counts& c = tally.Pass(i);
    const bool inFirst = starts.size() < 2 || i < starts[1];
    whole += c;
    (inFirst ? firstGame : laterGames) += c;
    if (phases[i] == 'C') (inFirst ? firstCrash : laterCrash) += c;
    byPhase[phases[i]] += c;
  }
  const long games = long(starts.size());
  // At least 1, because `first` is a valid index.
  const double passes = double(phases.size() - first);
  std::ostringstream o;
  o << "games=" << games << "\npasses=" << phases.size() - first << "\nrequests=" << whole.all
    << "\nneeded=" << whole.needed << "\nratio=" << Ratio(whole)
    << "\nrequests_per_pass=" << Fixed(double(whole.all) / passes, 2)
    << "\nneeded_per_pass=" << Fixed(double(whole.needed) / passes, 2)
    << "\nround_trips=" << whole.trips
    << "\nround_trips_per_game=" << Fixed(double(whole.trips) / double(games), 1)
    << "\nround_trips_by_name=" << ByName(whole.tripsByName, games, 6)
    << "\noverhead_by_name=" << ByName(whole.overheadByName, games, 8)
    << "\nfirst_game_ratio=" << Ratio(firstGame) << "\nlater_games_ratio=" << Ratio(laterGames)
    << "\nfirst_crash_ratio=" << Ratio(firstCrash) << "\nlater_crash_ratio=" << Ratio(laterCrash)
    << '\n';
  const std::pair<char, const char*> named[] = {
      {'T', "title"}, {'S', "start"}, {'W', "walk"}, {'C', "crash"}, {'G', "completion"}};
  for (const auto& [letter, name] : named) {
    const auto it = byPhase.find(letter);
    // A phase that did not occur prints no lines at all, rather than zeros. Letters outside this
    // table still count in the totals.
    if (it == byPhase.end()) continue;
    o << name << "_requests=" << it->second.all << '\n'
      << name << "_needed=" << it->second.needed << '\n'
      << name << "_ratio=" << Ratio(it->second) << '\n';
  }
  return o.str();
}

}  // namespace xreq
