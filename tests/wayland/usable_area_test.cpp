// The bars a tiling Wayland compositor keeps from windows, read from its socket and made
// into docks, and the floor the front end makes of them.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "platform/qt/wayland/sway_ipc.h"
#include "platform/qt/wayland/usable_area.h"
#include "platform/qt/wayland/usable_area_watch.h"
#include "platform/work_area.h"

using plat::DesktopFacts;
using plat::Rect;
using namespace plat::qt::wayland;

namespace {

// Replies as the compositor writes them, trimmed to a few of their fields.
const std::string kOneOutput =
    R"([{"name":"X11-1","active":true,"rect":{"x":0,"y":0,"width":1280,"height":800},)"
    R"("scale":1.0,"current_workspace":"1"}])";
// The workspace ends at 777 on an output 800 high, which leaves 23 pixels to the bar. Its "output"
// must match the name in kOneOutput for the two replies to be joined.
const std::string kBarAtBottom =
    R"([{"id":4,"name":"1","visible":true,"focused":true,"output":"X11-1",)"
    R"("rect":{"x":0,"y":0,"width":1280,"height":777}}])";

struct AreaCase {
  const char* name;
  std::vector<OutputArea> areas;
  Rect root;
  Rect primary;
  Rect work;  // the game's work area that follows, relative to the primary's corner
};

// Goes the whole way from usable areas through docks to the game's work area, so an error in
// either the docks or their reading shows as a wrong rectangle.
TEST(UsableAreaDocks, TheFloorAndSidesFollowTheUsableAreaOfThePrimaryOutput) {
  // Rectangles here are edges, not sizes: the right output spans x from 1920 to 3200 and is 1280
  // wide. It is 56 pixels shorter than the left one, so the screen around both is 1080 high.
  const Rect one{0, 0, 1280, 800}, left{0, 0, 1920, 1080}, right{1920, 0, 3200, 1024};
  // With the right output as primary, its usable area {1920, 0, 3200, 1000} becomes {0, 0, 1280,
  // 1000} once taken relative to its corner. A usable area that reaches past its output (1300
  // against 1280) is dropped whole, so its bottom of 700 has no effect either.
  const AreaCase cases[] = {
      {"bar at the bottom", {{one, {0, 0, 1280, 777}}}, one, one, {0, 0, 1280, 777}},
      {"bar at the top", {{one, {0, 23, 1280, 800}}}, one, one, {0, 23, 1280, 800}},
      {"bars left and right", {{one, {40, 0, 1250, 800}}}, one, one, {40, 0, 1250, 800}},
      {"no bar", {{one, one}}, one, one, {0, 0, 1280, 800}},
      {"bar on the other output only",
       {{left, left}, {right, {1920, 0, 3200, 1000}}}, {0, 0, 3200, 1080}, left,
       {0, 0, 1920, 1080}},
      {"bar on the shorter output, the primary",
       {{left, left}, {right, {1920, 0, 3200, 1000}}}, {0, 0, 3200, 1080}, right,
       {0, 0, 1280, 1000}},
      {"usable area outside its output", {{one, {0, 0, 1300, 700}}}, one, one,
       {0, 0, 1280, 800}},
  };
  for (const AreaCase& c : cases) {
    DesktopFacts f;
    f.root = c.root;
    f.primary = c.primary;
    f.docks = DocksOutside(c.areas, c.root);
    EXPECT_EQ(plat::GameAreaOf(f).work, c.work) << c.name;
  }
}

// The dock's frame is only the 24 pixel strip, but its strut is measured from the screen's bottom
// edge: 1080 - 1000 = 80. The strut's end is the last pixel covered, hence 3199 for an edge at
// 3200.
TEST(UsableAreaDocks, ABottomBarIsADockOfItsStripWithAStrutAlongItsOutput) {
  const std::vector<OutputArea> areas{{{1920, 0, 3200, 1024}, {1920, 0, 3200, 1000}}};
  const auto docks = DocksOutside(areas, {0, 0, 3200, 1080});
  ASSERT_EQ(docks.size(), 1u);
  EXPECT_EQ(docks[0].frame, (Rect{1920, 1000, 3200, 1024}));
  EXPECT_EQ(docks[0].strut.bottom, 80);  // from the whole screen's bottom
  EXPECT_EQ(docks[0].strut.bottomStartX, 1920);
  EXPECT_EQ(docks[0].strut.bottomEndX, 3199);
}

TEST(UsableAreaReplies, TheShownWorkspaceOfEachActiveOutputGivesItsUsableArea) {
  const std::string outputs =
      R"([{"name":"A","active":true,"rect":{"x":0,"y":0,"width":1280,"height":800}},)"
      R"({"name":"B","active":false,"rect":{"x":1280,"y":0,"width":800,"height":600}},)"
      R"({"name":"C","active":true,"rect":{"x":1280,"y":0,"width":1024,"height":768}}])";
  // Workspace 1 covers all of A but is hidden, so it must not win over workspace 2, which is
  // shown. The replies give sizes and the result gives edges: y 30 and height 770 become a bottom
  // of 800.
  const std::string spaces =
      R"([{"name":"1","visible":false,"output":"A","rect":{"x":0,"y":0,"width":1280,"height":800}},)"
      R"({"name":"2","visible":true,"output":"A","rect":{"x":0,"y":30,"width":1280,"height":770}},)"
      R"({"name":"3","visible":true,"output":"B","rect":{"x":1280,"y":0,"width":800,"height":580}},)"
      R"({"name":"4","visible":true,"output":"C","rect":{"x":1280,"y":0,"width":"wide","height":768}}])";
  const auto areas = ParseUsableAreas(outputs, spaces);
  ASSERT_EQ(areas.size(), 1u);  // B is off, C's workspace has no usable rectangle
  EXPECT_EQ(areas[0].output, (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(areas[0].usable, (Rect{0, 30, 1280, 800}));
  EXPECT_TRUE(ParseUsableAreas("not json", spaces).empty());
  // Valid JSON, but an object where a list of outputs belongs.
  EXPECT_TRUE(ParseUsableAreas(R"({"name":"A"})", "[]").empty());
}

// A stand-in for the compositor's socket: answers each request with the payload given for
// its type, or never when `silent`; keeps each connection until the test ends, and sends
// an event on every connection that subscribed when asked to.
class FakeCompositor {
 public:
  // The socket listens before the constructor returns, so a client may connect at once and wait in
  // the backlog. The thread starts last, when the members it uses are set.
  explicit FakeCompositor(std::map<uint32_t, std::string> replies, bool silent = false)
      : replies_(std::move(replies)), silent_(silent) {
    std::string dir = (std::filesystem::temp_directory_path() / "usable-area-test.XXXXXX").string();
    dir_ = mkdtemp(dir.data());
    path_ = dir_ + "/ipc.sock";
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, path_.c_str());
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  // The listener is closed only after the join, so the thread never polls a closed descriptor. The
  // 10 ms limit on its poll lets it see stop_ soon.
  ~FakeCompositor() {
    stop_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
    std::filesystem::remove_all(dir_);
  }
  const std::string& Path() const { return path_; }
  // Only raises a flag; the server thread does the writing. Two calls before its next round
  // therefore give a single event.
  void SendEvent() { event_ = true; }
  void Hangup() { hangup_ = true; }
  int Requests() const { return requests_; }

 private:
  void Serve() {
    std::vector<int> clients;
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
        const int c = accept(listener_, nullptr, nullptr);
        if (c >= 0) clients.push_back(c);
      }
      for (int c : clients) Answer(c);
      // In this protocol the top bit of the type marks an event, as against a reply. The exchange
      // takes and clears the flag in one step, so a request made meanwhile is not lost.
      if (event_.exchange(false))
        for (int c : subscribed_) Write(c, 0x80000000u, R"({"change":"focus"})");
      if (hangup_.exchange(false)) {
        for (int c : subscribed_) close(c);
        // The closed descriptors must leave clients too, while subscribed_ still lists them, or
        // they would be read again and closed a second time at the end.
        std::erase_if(clients, [&](int c) { return std::count(subscribed_.begin(), subscribed_.end(), c); });
        subscribed_.clear();
      }
    }
    for (int c : clients) close(c);
  }
  // The header is six bytes of magic, then length and type of four bytes each. Peeking without
  // blocking leaves a partial header in place for the next round, and one idle client cannot hold
  // up the others.
  void Answer(int c) {
    char header[14];
    if (recv(c, header, sizeof header, MSG_DONTWAIT | MSG_PEEK) != sizeof header) return;
    recv(c, header, sizeof header, 0);
    uint32_t length, type;
    std::memcpy(&length, header + 6, 4);
    std::memcpy(&type, header + 10, 4);
    std::string payload(length, '\0');
    if (length) recv(c, payload.data(), length, MSG_WAITALL);
    // Counted before the silent return, so a test can tell that a mute compositor was really
    // asked.
    ++requests_;
    if (type == kSubscribe) subscribed_.push_back(c);
    if (silent_) return;
    const auto r = replies_.find(type);
    Write(c, type, r == replies_.end() ? R"({"success":true})" : r->second);
  }
  static void Write(int c, uint32_t type, const std::string& payload) {
    std::string m = "i3-ipc";
    const auto length = uint32_t(payload.size());
    m.append(reinterpret_cast<const char*>(&length), 4);
    m.append(reinterpret_cast<const char*>(&type), 4);
    m += payload;
    // Without MSG_NOSIGNAL, writing to a client that has already gone would raise SIGPIPE and end
    // the test program.
    send(c, m.data(), m.size(), MSG_NOSIGNAL);
  }

  std::map<uint32_t, std::string> replies_;
  bool silent_;
  std::string dir_, path_;
  int listener_ = -1;
  std::thread thread_;
  // Descriptors that are also in Serve's clients. Only the server thread touches this list, so it
  // needs no lock.
  std::vector<int> subscribed_;
  std::atomic<bool> stop_{false}, event_{false}, hangup_{false};
  std::atomic<int> requests_{0};
};

class SocketEnv : public ::testing::Test {
 protected:
  // The variable outlives the fake whose path it names, and a later test expects to start without
  // it.
  void TearDown() override { unsetenv("SWAYSOCK"); }
};

TEST_F(SocketEnv, TheUsableAreasAreAskedOfTheSocketTheEnvironmentNames) {
  FakeCompositor fake({{kGetOutputs, kOneOutput}, {kGetWorkspaces, kBarAtBottom}});
  setenv("SWAYSOCK", fake.Path().c_str(), 1);
  const auto areas = AskUsableAreas();
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].usable, (Rect{0, 0, 1280, 777}));
}

TEST_F(SocketEnv, NoSocketOrNoAnswerGivesNoAreasAndNoLongWait) {
  EXPECT_TRUE(AskUsableAreas().empty());  // unset
  // A path that is not absolute, one that does not exist, and one that exists but is no socket.
  for (const char* path : {"relative.sock", "/nonexistent/ipc.sock", "/dev/null"}) {
    setenv("SWAYSOCK", path, 1);
    EXPECT_TRUE(AskUsableAreas().empty()) << path;
  }
  FakeCompositor mute({}, /*silent=*/true);
  setenv("SWAYSOCK", mute.Path().c_str(), 1);
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(AskUsableAreas().empty());
  EXPECT_LT(t.elapsed(), 1000);
  EXPECT_GE(mute.Requests(), 1);  // it was asked, and not waited for
}

TEST_F(SocketEnv, TheWatchCallsOnEachEventAndStopsWhenTheCompositorHangsUp) {
  int argc = 1;
  char name[] = "wayland_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  FakeCompositor fake({{kSubscribe, R"({"success":true})"}});
  setenv("SWAYSOCK", fake.Path().c_str(), 1);
  int calls = 0;
  // Declared after calls and fake, so the watch is destroyed before the counter it writes to and
  // the socket it listens on.
  UsableAreaWatch watch([&calls] { ++calls; });
  // Runs the event loop for the full time and not just until a call comes, so that a surplus call
  // is caught as well.
  auto pumpFor = [&](int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  pumpFor(100);
  EXPECT_EQ(calls, 0);  // the subscription's own reply is no change
  fake.SendEvent();
  pumpFor(200);
  EXPECT_EQ(calls, 1);
  fake.Hangup();
  pumpFor(200);
  EXPECT_EQ(calls, 2);  // told once that it is gone
  // The hangup emptied the list of subscribers, so this event could reach only a watch that had
  // connected and subscribed again.
  fake.SendEvent();
  pumpFor(200);
  EXPECT_EQ(calls, 2);
}

}  // namespace
