// The request count of tools/x_requests: xtrace's lines read right, the class of requests
// the screen needs drawn where their arguments decide it, and requests and round trips
// counted in the pass that sent them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/x_requests/needed.h"
#include "tools/x_requests/tally.h"
#include "tools/x_requests/trace_line.h"

namespace {

using xreq::TraceLine;

// A request is named by its core name or, for an extension, by extension and request joined with a
// colon. Where xtrace prints UNKNOWN, the name has to come from the numbers:
// MIT-SHM-Request(130,7) is expected as MIT-SHM:CreateSegment. The sequence field is hexadecimal,
// so 01b5 is 0x1b5.
TEST(XRequestsTest, ReadsRequestsRepliesAndNothingElse) {
  struct Case {
    const char* line;
    TraceLine::Kind kind;
    const char* name;
    unsigned sequence;
  };
  // An "unexpected Reply" still counts as a reply with its sequence, while an error is kOther
  // although it carries a seq of its own.
  const Case cases[] = {
      {"001:<:01b5: 16: Request(40): TranslateCoordinates src-window=0x00400006 src-x=0",
       TraceLine::kRequest, "TranslateCoordinates", 0x1b5},
      {"001:<:01be: 40: MIT-SHM-Request(130,3): PutImage drawable=0x00400006",
       TraceLine::kRequest, "MIT-SHM:PutImage", 0x1be},
      {"001:<:01ba: 16: MIT-SHM-Request(130,7): UNKNOWN opcode=0x82 opcode2=0x07",
       TraceLine::kRequest, "MIT-SHM:CreateSegment", 0x1ba},
      {"001:<:00ca: 20: XInputExtension-Request(131,46): XISelectEvents win=0x0000050d",
       TraceLine::kRequest, "XInputExtension:XISelectEvents", 0xca},
      {"001:<:0161:  4: Request(127): NoOperation ", TraceLine::kRequest, "NoOperation", 0x161},
      {"001:>:01b5:32: Reply to TranslateCoordinates: same-screen=true(0x01)",
       TraceLine::kReply, "", 0x1b5},
      {"001:>:01ba:32: unexpected Reply: data1=0x01 data2=0x01", TraceLine::kReply, "", 0x1ba},
      {"001:>:00b8:Error 5=Atom: major=23, minor=0, bad=0x00000000, seq=00b8",
       TraceLine::kOther, "", 0},
      {"002:>:0014: Event ConfigureNotify(22) event=0x0000050d window=0x00400063",
       TraceLine::kOther, "", 0},
      {"001:<: am lsb-first want 11:0 authorising with '' of length 0", TraceLine::kOther, "", 0},
  };
  for (const Case& c : cases) {
    const TraceLine t = xreq::ParseTraceLine(c.line);
    EXPECT_EQ(t.kind, c.kind) << c.line;
    // The empty name and zero sequence in the kOther rows only fill the table; nothing is required
    // of those fields.
    if (c.kind == TraceLine::kOther) continue;
    EXPECT_EQ(t.name, c.name) << c.line;
    EXPECT_EQ(t.sequence, c.sequence) << c.line;
  }
  // The leading 002 is the connection, and the arguments start right after the request's name with
  // the value list kept whole, since Needed decides by that text.
  const TraceLine cwa = xreq::ParseTraceLine(
      "002:<:0001: 16: Request(2): ChangeWindowAttributes window=0x0000050d value-list={x=1}");
  EXPECT_EQ(cwa.connection, 2);
  EXPECT_EQ(cwa.args, "window=0x0000050d value-list={x=1}");
}

// The pairs differ in what decides the answer. An event-mask alone changes nothing on screen, but
// the same request with override-redirect beside it is needed. ChangeProperty goes by the
// property's name: WM_NAME and _NET_WM_STATE are needed, XdndAware is not, nor is a property
// printed with a number and no name. SendEvent goes by the event it carries.
TEST(XRequestsTest, NeededByWhatTheRequestChanges) {
  const std::pair<const char*, bool> cases[] = {
      {"001:<:0be6: 20: Request(12): ConfigureWindow window=0x00400045 values={x=402 y=761}", true},
      {"001:<:0be7: 16: Request(2): ChangeWindowAttributes window=0x00400045 "
       "value-list={background-pixel=0x00aeaeae}", true},
      {"001:<:017b: 20: Request(2): ChangeWindowAttributes window=0x00400006 "
       "value-list={override-redirect=true(0x01) event-mask=KeyPress,Exposure}", true},
      {"001:<:00b4: 16: Request(2): ChangeWindowAttributes window=0x0000050d "
       "value-list={event-mask=EnterWindow,LeaveWindow,StructureNotify,PropertyChange}", false},
      {"001:<:0200: 28: Request(18): ChangeProperty mode=Replace(0x00) window=0x00400006 "
       "property=0x27(\"WM_NAME\") type=0x1f(\"STRING\")", true},
      {"001:<:0201: 28: Request(18): ChangeProperty mode=Replace(0x00) window=0x00400006 "
       "property=0x146(\"_NET_WM_STATE\") type=0x4(\"ATOM\")", true},
      {"001:<:0202: 28: Request(18): ChangeProperty mode=Replace(0x00) window=0x00400006 "
       "property=0x179(\"XdndAware\") type=0x4(\"ATOM\")", false},
      {"001:<:0203: 28: Request(18): ChangeProperty mode=Replace(0x00) window=0x00400006 "
       "property=0x1c0 type=0x4(\"ATOM\")", false},
      {"001:<:0204: 12: Request(19): DeleteProperty window=0x00400006 "
       "property=0x158(\"_NET_WM_USER_TIME\")", true},
      {"001:<:017d: 44: Request(25): SendEvent propagate=false(0x00) destination=0x0000050d "
       "event-mask=StructureNotify,SubstructureRedirect ClientMessage(33)", true},
      {"001:<:017e: 44: Request(25): SendEvent propagate=false(0x00) destination=0x00400006 "
       "event-mask=0 SelectionNotify(31)", false},
      {"001:<:0300: 20: SHAPE-Request(129,2): Mask operation=Set(0x00)", true},
      {"001:<:0301: 20: XInputExtension-Request(131,46): XISelectEvents win=0x0000050d", false},
      {"001:<:01b5: 16: Request(40): TranslateCoordinates src-window=0x00400006", false},
      {"001:<:01b6: 24: Request(20): GetProperty delete=false(0x00) window=0x0000050d", false},
  };
  for (const auto& [line, needed] : cases) {
    const TraceLine t = xreq::ParseTraceLine(line);
    EXPECT_EQ(xreq::Needed(t.name, t.args), needed) << line;
  }
}

// Runs a trace through parser, tally and report, and splits the report into figures by name. The
// last step advances past a newline, so the loop relies on a newline at the end of each report
// line.
std::map<std::string, std::string> ReportOf(const std::vector<const char*>& trace,
                                            const std::string& runs) {
  xreq::Tally tally;
  for (const char* line : trace) tally.Add(xreq::ParseTraceLine(line));
  const std::string phases = xreq::ReadPhases(runs);
  // Each mark closes one pass, so the trace must hold as many marks as the runs spell out phases;
  // otherwise passes would be given the wrong phase.
  EXPECT_EQ(tally.Marks(), phases.size());
  std::map<std::string, std::string> figures;
  const std::string report = xreq::Report(tally, phases);
  // For "games=2\n" at the start, eq is 5 and end is 7: the key is the first five characters and
  // the value the one character between them. Only the first '=' splits, so a value may hold
  // another.
  for (size_t at = 0; at < report.size();) {
    const size_t end = report.find('\n', at), eq = report.find('=', at);
    figures[report.substr(at, eq - at)] = report.substr(eq + 1, end - eq - 1);
    at = end + 1;
  }
  return figures;
}

// The request that ends a pass in the trace. It is not itself counted among the requests.
constexpr const char* kMark = "001:<:0000:  4: Request(127): NoOperation ";

// Two games after a title pass whose requests are left out: the first with a query whose
// reply comes only after its pass has ended, the second sending only what the screen needs.
TEST(XRequestsTest, CountsWholeGamesByPass) {
  // Both connections use sequence 0001, the first for InternAtom and the second for GetProperty,
  // so a reply has to be matched by connection and sequence together. By sequence alone, the reply
  // on connection 2 could be taken for InternAtom's.
  const std::vector<const char*> trace = {
      "001:<:0001: 20: Request(16): InternAtom only-if-exists=false(0x00) name='X'",
      kMark,  // title, before the first game: not counted
      "001:<:0002:  8: Request(8): MapWindow window=0x00400006",
      "001:<:0003: 16: Request(40): TranslateCoordinates src-window=0x00400006",
      kMark,  // start
      "001:>:0003:32: Reply to TranslateCoordinates: same-screen=true(0x01)",
      "001:<:0004: 20: Request(12): ConfigureWindow window=0x00400045 values={x=402}",
      kMark,  // walk
      "002:<:0001: 24: Request(20): GetProperty delete=false(0x00) window=0x0000050d",
      "002:>:0001:32: Reply to GetProperty: type=None(0x0) bytes-after=0x00000000",
      "001:<:0005:  8: Request(10): UnmapWindow window=0x00400006",
      "001:<:000a: 20: XInputExtension-Request(131,46): XISelectEvents win=0x0000050d",
      kMark,  // crash
      kMark,  // title, a pass that sends nothing
      "001:<:0006:  8: Request(8): MapWindow window=0x00400006",
      kMark,  // start of the second game
      "001:<:0007: 20: Request(12): ConfigureWindow window=0x00400045 values={x=401}",
      kMark,  // walk
      "001:<:0008:  8: Request(10): UnmapWindow window=0x00400006",
      kMark,  // crash
      "001:<:0009:  8: Request(4): DestroyWindow window=0x00400006",  // the exit: no pass
  };
  // One phase for each of the eight marks. A figure absent from the report reads as an empty
  // string here and so fails its comparison.
  auto f = ReportOf(trace, "T1 S1 W1 C1 T1 S1 W1 C1");
  EXPECT_EQ(f["games"], "2");
  // Eight marks less the title pass before the first game; the empty title pass between the games
  // does count.
  EXPECT_EQ(f["passes"], "7");
  // By pass: 2 + 1 + 3 in the first game, then 0 + 1 + 1 + 1 from the second title on.
  EXPECT_EQ(f["requests"], "9");
  // One MapWindow, one ConfigureWindow and one UnmapWindow in each game; 9 / 6 gives the ratio of
  // 1.5.
  EXPECT_EQ(f["needed"], "6");
  EXPECT_EQ(f["ratio"], "1.500");
  EXPECT_EQ(f["round_trips"], "2");
  // Figures by name are per game: one query over two games is 0.5.
  EXPECT_EQ(f["round_trips_by_name"], "GetProperty 0.5, TranslateCoordinates 0.5");
  EXPECT_EQ(f["overhead_by_name"],
            "GetProperty 0.5, TranslateCoordinates 0.5, XInputExtension:XISelectEvents 0.5");
  // The first game sends 6 requests where 3 are needed, the second 3 where 3 are needed.
  EXPECT_EQ(f["first_game_ratio"], "2.000");
  EXPECT_EQ(f["later_games_ratio"], "1.000");
  EXPECT_EQ(f["start_ratio"], "1.500");  // the query counts where it was sent
  EXPECT_EQ(f["walk_ratio"], "1.000");
  // The two crash passes send 3 and 1 requests, with one needed in each: 4 / 2.
  EXPECT_EQ(f["crash_ratio"], "2.000");  // the other connection's query falls in the crash
  EXPECT_EQ(f["title_requests"], "0");
}

// A run is a capital letter and a count, and expands to that many letters, one per pass. One bad
// run empties the whole result: a missing or zero count, a small letter, a trailing character or a
// missing letter.
TEST(XRequestsTest, PhasesReadOnlyFromWellFormedRuns) {
  EXPECT_EQ(xreq::ReadPhases("T2 S1 W3"), "TTSWWW");
  for (const char* junk : {"T2 S", "T0", "t2", "T2x", "12"})
    EXPECT_EQ(xreq::ReadPhases(junk), "") << junk;
  xreq::Tally tally;
  tally.Add(xreq::ParseTraceLine(kMark));
  EXPECT_EQ(xreq::Report(tally, "T"), "");  // no game started: no figures
}

}  // namespace
