// The wait of the idle title on a real X server: it sleeps in the toolkit's event wait
// and wakes for what the title must answer, with the event already taken in: a press on
// a sprite, a new work area, a restack by the window manager, a new scale of the desktop.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/api.h"
#include "platform/qt/x11/stacking.h"
#include "platform/work_area.h"
#include "tests/qt/desktop.h"

namespace {

// Wakes the wait after a while so that a wait nothing wakes fails the test, not hangs it.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds after)
      : dispatcher_(QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())),
        thread_([this, after] {
          std::unique_lock lock(m_);
          if (!cv_.wait_for(lock, after, [this] { return done_; })) {
            fired_ = true;
            dispatcher_->wakeUp();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(m_);
      done_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  bool Fired() const { return fired_; }

 private:
  QAbstractEventDispatcher* dispatcher_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::atomic<bool> fired_ = false;
  std::thread thread_;
};

// Waits (as the idle title does) until `seen` holds, a command of another client run in
// the background a moment after the wait began (none: the test set it going); false if
// only the watchdog ended the waits.
bool WaitsUntil(const std::string& happening, const std::function<bool()>& seen) {
  std::thread later([happening] {
    if (!happening.empty()) desk::Run("sleep 0.2; " + happening);
  });
  bool ok = false;
  {
    Watchdog dog(std::chrono::seconds(5));
    while (!dog.Fired() && !(ok = seen())) desk::Backend().WaitForEvent();
    ok = ok || seen();
  }
  later.join();
  return ok;
}

std::string WorkAreaProperty() {
  const std::string out = desk::Run("xprop -root -notype _NET_WORKAREA");
  const size_t eq = out.find('=');
  return eq == std::string::npos ? "" : out.substr(eq + 1, out.find('\n') - eq - 1);
}

TEST(IdleWait, ANewWorkAreaWakesTheWaitAndIsRead) {
  desk::PumpFor(300);  // nothing left over from before
  const std::string area = WorkAreaProperty();
  if (area.empty()) GTEST_SKIP() << "the window manager publishes no work area";
  const plat::Rect before = plat::CurrentGameArea().work;
  const int taller = before.bottom - 30;
  const std::string set = "xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA ";
  EXPECT_TRUE(WaitsUntil(set + "'0, 0, 1024, " + std::to_string(taller) + "'",
                         [&] { return plat::CurrentGameArea().work.bottom == taller; }));
  desk::Run(set + "'" + area + "'");
  EXPECT_TRUE(desk::PumpUntil([&] { return plat::CurrentGameArea().work == before; }));
}

TEST(IdleWait, APressOnASpriteWakesTheWaitWithItsHandlerRun) {
  static const plat::WindowDesign design{.name = "frmStart", .backColor = plat::RGB(0, 0, 255),
                                         .mouseDown = desk::Down<3>};
  plat::Window w(design);
  desk::ShowAt(w, 300, 300, 40, 40);
  desk::PointerTo(310, 310);
  desk::PumpFor(300);
  desk::Events().clear();
  EXPECT_TRUE(WaitsUntil("xdotool click 1", [] { return !desk::Events().empty(); }));
  ASSERT_FALSE(desk::Events().empty());
  EXPECT_EQ(desk::Events()[0].element, 3);
}

// A window of the desktop's mapped over a sprite: the window manager restacks and says
// so on the root, which wakes the wait.
TEST(IdleWait, AWindowRaisedOverASpriteWakesTheWait) {
  static const plat::WindowDesign design{.name = "frmStart", .backColor = plat::RGB(255, 0, 0)};
  plat::Window w(design);
  desk::ShowAt(w, 600, 300, 40, 40);
  desk::PumpFor(300);
  const unsigned long epoch = plat::qt::x11::RestackEpoch();
  QWidget cover;  // an ordinary, managed window
  cover.setGeometry(590, 290, 80, 80);
  cover.show();  // the window manager answers once the wait has begun
  EXPECT_TRUE(WaitsUntil("", [&] { return plat::qt::x11::RestackEpoch() != epoch; }));
}

// The resources' Xft.dpi changed and heard during a pass (its questions about the stacking
// read the watch's notices): the wait that follows takes the new scale and returns at once,
// since no event is left to wake it for the pass that shows it.
TEST(IdleWait, AScaleHeardDuringAPassIsNotHeldByTheWait) {
  desk::PumpFor(300);
  ASSERT_EQ(desk::Backend().Screen().k(), 1);
  const unsigned long epoch = plat::qt::x11::ResourcesEpoch();
  desk::Run("echo 'Xft.dpi: 192' | xrdb -nocpp -merge");
  // The pass pumps the toolkit's own notice of the change and asks about the stacking.
  EXPECT_TRUE(desk::PumpUntil([&] {
    plat::qt::x11::RestackEpoch();
    return plat::qt::x11::ResourcesEpoch() != epoch;
  })) << "the change was never heard";
  desk::PumpFor(100);
  bool held;
  {
    Watchdog dog(std::chrono::seconds(2));
    desk::Backend().WaitForEvent();
    held = dog.Fired();
  }
  EXPECT_FALSE(held) << "the wait held a scale it had taken";
  EXPECT_EQ(desk::Backend().Screen().k(), 2);
  desk::Run("echo 'Xft.dpi: 96' | xrdb -nocpp -merge");
  EXPECT_TRUE(WaitsUntil("", [] { return desk::Backend().Screen().k() == 1; }));
}

// A settings manager that comes with twice the DPI, changes it, publishes a window scaling
// factor instead and goes: each wakes the wait with the scale it gives; the resources say
// 96 throughout.
TEST(IdleWait, TheSettingsManagersScaleWakesTheWait) {
  if (desk::Run("command -v xsettingsd").empty()) GTEST_SKIP() << "xsettingsd is not installed";
  desk::Run("echo 'Xft.dpi: 96' | xrdb -nocpp -merge");
  desk::PumpFor(300);
  ASSERT_EQ(desk::Backend().Screen().k(), 1);
  const std::string conf = desk::Run("f=$(mktemp); echo \"Xft/DPI $((192 * 1024))\" >$f; echo -n $f");
  const std::string pid = desk::Run("xsettingsd -c " + conf + " >/dev/null 2>&1 & echo -n $!");
  EXPECT_TRUE(WaitsUntil("", [] { return desk::Backend().Screen().k() == 2; })) << "a manager came";
  EXPECT_TRUE(WaitsUntil("echo \"Xft/DPI $((288 * 1024))\" >" + conf + "; kill -HUP " + pid,
                         [] { return desk::Backend().Screen().k() == 3; }))
      << "its list changed";
  EXPECT_TRUE(WaitsUntil("printf 'Xft/DPI %d\\nGdk/WindowScalingFactor 2\\n' $((96 * 1024)) >" + conf +
                             "; kill -HUP " + pid,
                         [] { return desk::Backend().Screen().k() == 2; }))
      << "a window scaling factor of 2 at 96 dpi";
  EXPECT_TRUE(WaitsUntil("kill " + pid, [] { return desk::Backend().Screen().k() == 1; })) << "it went";
  desk::Run("kill " + pid + " 2>/dev/null; rm -f " + conf);
}

}  // namespace
