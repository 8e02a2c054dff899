// The subcommands: each parses its arguments, calls its check and prints the result in
// the form the scripts read.
#include "tools/window_probe/commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/common/xcb/shape.h"
#include "tools/common/xcb/tree.h"
#include "tools/window_probe/desktop_state.h"
#include "tools/window_probe/follow.h"
#include "tools/window_probe/frame.h"
#include "tools/window_probe/pictures.h"
#include "tools/window_probe/pointer.h"
#include "tools/window_probe/raise.h"
#include "tools/window_probe/ring.h"
#include "tools/window_probe/shape_checks.h"
#include "tools/window_probe/stacking.h"
#include "tools/window_probe/task_list.h"
#include "tools/window_probe/watch.h"
#include "tools/window_probe/windows.h"

namespace probe {

namespace {

using Args = std::span<char* const>;

// Turns command-line text into calls of the probe's checks. FindCommand picks a row of kCommands
// by name and argument count, and the row's run converts the arguments, calls the check, prints
// its result and returns the exit status. The handlers index their arguments without looking at
// the size, because the row's bounds have already settled it; those with an optional last argument
// test for that one. Window ids are read in base 0, so an id printed as 0x... by one command can
// be passed to another.
xcb_window_t Win(const char* a) { return xcb_window_t(std::strtoul(a, nullptr, 0)); }
int Int(const char* a) { return std::atoi(a); }
// Both numbers must be read: "120x80" gives w 120 and h 80, while "120" stops after one conversion
// and yields false, which the handlers turn into -1.
bool Size(const char* a, int& w, int& h) { return std::sscanf(a, "%dx%d", &w, &h) == 2; }
void Print(const std::string& line) { std::printf("%s\n", line.c_str()); }
// Said on stderr once a watching command looks, so that the caller may set things going.
void Watching() { std::fprintf(stderr, "watching\n"); }
// Hands the status back so that a handler can report and leave in one statement. The caller
// chooses it: rects gives 1, outline and hits give 2.
int NoWindow(xcb_window_t w, int status) {
  std::fprintf(stderr, "window_probe: no window 0x%x\n", w);
  return status;
}

// Print returns nothing, so the comma expression supplies the 0; several one-line handlers below
// do the same.
int Screen(Session& s, Args) { return Print(ReadScreen(s).Text()), 0; }

int List(Session& s, Args a) {
  // The qualifier picks the List declared directly in probe rather than this handler of the same
  // name. A process without windows prints nothing and still gives 0.
  for (const Listed& w : probe::List(s, uint32_t(std::strtoul(a[0], nullptr, 10)))) Print(Line(w));
  return 0;
}

int Rects(Session& s, Args a) {
  const auto rects = xh::ShapeRects(s.X(), Win(a[0]));
  if (!rects) return NoWindow(Win(a[0]), 1);
  for (const xcb_rectangle_t& r : *rects) std::printf("%d %d %d %d\n", r.x, r.y, r.width, r.height);
  return 0;
}

int FocusCmd(Session& s, Args) { return std::printf("0x%x\n", Focus(s)), 0; }

// The status follows the shell's sense, 0 for true, so a script can use the command as a
// condition.
int Grabbed(Session& s, Args) {
  const bool other = KeyboardGrabbed(s);
  Print(other ? "grabbed" : "free");
  return other ? 0 : 1;
}

int OutlineCmd(Session& s, Args a) {
  // Without EDGE the limit is INT_MAX, so no row of the shape lies beyond it.
  const Outline o = OutlineOf(s, Win(a[0]), Int(a[1]), a.size() > 2 ? Int(a[2]) : INT_MAX);
  // Status 2 means the window is gone and there is no outline to print; the other statuses come
  // with a text and are passed on.
  if (o.status == 2) return NoWindow(Win(a[0]), 2);
  Print(o.text);
  return o.status;
}

int HitsCmd(Session& s, Args a) {
  const auto n = HitsOf(s, Win(a[0]), Int(a[1]), Int(a[2]), Int(a[3]), Int(a[4]));
  if (!n) return NoWindow(Win(a[0]), 2);
  std::printf("%ld %ld %ld %ld\n", n->inHit, n->inMiss, n->outHit, n->outMiss);
  return 0;
}

int Catch(Session& s, Args a) {
  int w = 0, h = 0;
  // Leaves before the process is touched, so a badly written size never stops it.
  if (!Size(a[1], w, h)) return -1;
  const Caught c = CatchWindow(s, pid_t(Int(a[0])), w, h, Int(a[2]), Int(a[3]), Int(a[4]), Watching);
  // There is a window for status 0 and for 3 (already above the band), but none after a timeout.
  // With status 0 the process is still stopped, and the caller must continue it.
  if (c.window) Print(Line(*c.window));
  return c.status;
}

int Track(Session& s, Args a) {
  int w = 0, h = 0;
  if (!Size(a[1], w, h)) return -1;
  return TrackWindow(s, pid_t(Int(a[0])), w, h, Int(a[2]), Watching, [](int x, int y) {
           std::printf("%d %d\n", x, y);
           // Output to a pipe is held back in a buffer; the flush lets a reader see each place as
           // it is reported.
           std::fflush(stdout);
         })
             ? 0
             : 1;
}

int Log(Session& s, Args a) {
  // Running out the timeout is the normal end here and gives 0; 1 means that the connection broke.
  // In track it is the timeout that gives 1.
  return LogWindows(s, uint32_t(Int(a[0])), Int(a[1]), Watching, [](const std::string& line) {
           Print(line);
           std::fflush(stdout);
         })
             ? 0
             : 1;
}

int Tree(Session& s, Args) {
  const std::vector<Level> st = Stack(s);
  // Walks the levels backwards, since the output is to start with the topmost window.
  for (auto it = st.rbegin(); it != st.rend(); ++it) Print(TreeLine(*it));
  return 0;
}

int Top(Session& s, Args a) { return std::printf("0x%x\n", xh::TopLevelOf(s.X(), Win(a[0]))), 0; }

int StackingCmd(Session& s, Args a) {
  const StackingVerdict v = CheckStacking(s, uint32_t(Int(a[0])), Win(a[1]));
  Print(v.Text());
  return v.Ok() ? 0 : 1;
}

int HitCmd(Session& s, Args a) { return Print(HitAt(s, Int(a[0]), Int(a[1])).Text()), 0; }

int Raise(Session& s, Args a) {
  const RaiseVerdict v =
      CheckRaise(s, uint32_t(Int(a[0])), Win(a[1]), Int(a[2]), a.size() > 3 ? a[3] : nullptr);
  Print(v.Text());
  return v.Status();
}

int Clients(Session& s, Args a) { return Print(ClientsText(TaskListEntries(s, uint32_t(Int(a[0]))))), 0; }

int Listing(Session& s, Args a) {
  return Print(FollowTaskList(s, pid_t(Int(a[0])), Int(a[1]), Watching).Text()), 0;
}

int Cm(Session& s, Args) {
  // Without an owner nothing is printed and the status is still 0, so callers tell the two cases
  // apart by the output.
  if (const xcb_window_t owner = CompositingManager(s)) std::printf("0x%x\n", owner);
  return 0;
}

int FrameCmd(Session& s, Args a) {
  const auto f = ReadFrame(s, Win(a[0]));
  // 2 is kept for a window that is gone, as Status() itself gives 0, 1 or 3.
  if (!f) return 2;
  Print(f->Text());
  return f->Status();
}

int ShotCmd(Session& s, Args a) { return Shot(s, a[0]) ? 0 : 1; }

int Ring(Session& s, Args a) {
  Picture ref;
  // The reference is read first, so an unreadable file ends the command before any sprite is
  // looked at.
  if (!ReadPpm(a[1], ref)) {
    std::fprintf(stderr, "window_probe: cannot read %s\n", a[1]);
    return 2;
  }
  const auto n = CountRing(s, uint32_t(Int(a[0])), ref, Int(a[2]), a.size() > 3 ? a[3] : nullptr);
  if (!n) return 2;
  Print(n->Text());
  return 0;
}

int Watch(Session& s, Args a) {
  const auto v = WatchStrip(s, uint32_t(Int(a[0])), Win(a[1]), Int(a[2]), Int(a[3]), Int(a[4]),
                            Int(a[5]), Int(a[6]), a[7], Watching);
  if (!v) return 2;
  Print(v->Text());
  return 0;
}

int Above(Session& s, Args a) {
  const Restack r = StackAbove(s, Win(a[0]), Win(a[1]));
  Print(r.Text());
  return r.ok ? 0 : 1;
}

// Each row's two numbers must cover what its handler reads: watch uses a[7] and so needs exactly 8
// arguments, while outline takes 2 or 3 and tests for the third. A handler that reads another
// argument needs its row changed with it.
const Command kCommands[] = {
    {"screen", "", "SCREEN_W SCREEN_H AREA_X AREA_Y AREA_W AREA_H", 0, 0, Screen},
    {"list", "PID", "a line per window of the process: 0xID MAP X Y W H PIXELS RECTS TYPE TITLE",
     1, 1, List},
    {"rects", "WINDOW", "the bounding shape's rectangles, \"x y w h\" each", 1, 1, Rects},
    {"focus", "", "the window that has the input focus", 0, 0, FocusCmd},
    {"grabbed", "", "exit 0 (\"grabbed\") when another client holds the keyboard grab", 0, 0,
     Grabbed},
    {"outline", "WINDOW K [EDGE]",
     "the bounding shape in blocks of K x K, \"y:x0-x1,...\" a row, down to the root's EDGE", 2, 3,
     OutlineCmd},
    {"hits", "WINDOW X Y W H", "IN_HIT IN_MISS OUT_HIT OUT_MISS of presses across the area", 5,
     5, HitsCmd},
    {"catch", "PID WxH YMIN YMAX TIMEOUT_MS",
     "stops the process once its window of that size has its top in the band", 5, 5, Catch},
    {"track", "PID WxH TIMEOUT_MS", "\"X Y\" at each change of place of the window of that size",
     3, 3, Track},
    {"log", "PID TIMEOUT_MS", "\"MS map|move|unmap|destroy 0xID ...\" as the server reports", 2,
     2, Log},
    {"tree", "", "the root's children, top first: 0xID MAP OR X Y W H PID TYPE TITLE", 0, 0, Tree},
    {"top", "WINDOW", "the root's child that holds WINDOW", 1, 1, Top},
    {"stacking", "PID XTERM",
     "exit 0 when every sprite is above the xterm and the desktop, below the docks", 2, 2,
     StackingCmd},
    {"hit", "X Y", "the root's child a press at X,Y reaches, and its PID", 2, 2, HitCmd},
    {"raise", "PID XTERM TIMEOUT_MS [CLICK_CMD]",
     "the xterm raised over the sprites; ms until they are above it again", 3, 4, Raise},
    {"clients", "PID", "\"N\" then the ids of the process's windows a task list shows", 1, 1,
     Clients},
    {"listing", "PID TIMEOUT_MS", "CHANGES SHOWN GONE of the task list until the process ends",
     2, 2, Listing},
    {"cm", "", "the compositing manager's window, if any", 0, 0, Cm},
    {"frame", "WINDOW", "actions=... motif=... size=... : exit 0 for a fixed dialog frame", 1, 1,
     FrameCmd},
    {"shot", "FILE", "the root's picture as a binary PPM", 1, 1, ShotCmd},
    {"ring", "PID REF MARGIN [OUT]", "DARKER WORST SPRITES: darkened pixels around the sprites",
     3, 4, Ring},
    {"watch", "PID PANEL X Y W H TIMEOUT_MS OUT",
     "LOOKS WORST AT_MS: changed pixels of the strip until PANEL hid and shows again", 8, 8,
     Watch},
    {"above", "WINDOW SIBLING", "restacks WINDOW's top-level directly above SIBLING's", 2, 2,
     Above},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

// The count leaves out the command's own name. A known name with a wrong count gives nullptr just
// like an unknown one: outline with 4 arguments is not found. The pointer leads into the static
// table, so nobody frees it.
const Command* FindCommand(const char* name, int args) {
  for (const Command& c : kCommands)
    if (std::strcmp(c.name, name) == 0 && args >= c.minArgs && args <= c.maxArgs) return &c;
  return nullptr;
}

int Usage() {
  std::fprintf(stderr, "usage: window_probe COMMAND [ARG...]\n");
  for (const Command& c : kCommands) {
    // Name and arguments are joined first so that the padding applies to both together and the
    // help texts line up; a command without arguments gets no trailing space.
    const std::string call = std::string(c.name) + (*c.args ? " " : "") + c.args;
    std::fprintf(stderr, "  %-40s %s\n", call.c_str(), c.help);
  }
  std::fprintf(stderr,
               "WINDOW_PROBE_OUTPUT names the X display that shows a nested compositor's output\n"
               "and takes its input: pictures are read and the pointer moved there.\n");
  return 2;
}

}  // namespace probe
