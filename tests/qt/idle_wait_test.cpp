// The wait of the idle title on a real X server: it sleeps in the toolkit's event wait
// and wakes for what the title must answer, with the event already taken in: a press on
// a sprite, a new work area, a restack by the window manager.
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

}  // namespace
