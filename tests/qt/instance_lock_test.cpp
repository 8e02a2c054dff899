// The desktop claim on a real X server, from the holder's side: a refused copy's call
// wakes the idle title's wait and reaches the front end; a client message of any other
// type to the owner window is dropped.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/instance_lock.h"
#include "platform/qt/instance_lock_x11.h"
#include "platform/window.h"
#include "tests/qt/desktop.h"
#include "tools/common/xcb/reply.h"

namespace {

// A client of its own that sends the selection's owner a client message of type `type`.
void SendToOwner(const char* selection, const char* type) {
  xh::Connection x;
  ASSERT_TRUE(x.Ok());
  auto owner = xh::Own(xcb_get_selection_owner_reply(
      x.Get(), xcb_get_selection_owner(x.Get(), x.Atom(selection)), nullptr));
  ASSERT_TRUE(owner && owner->owner != XCB_NONE);
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = owner->owner;
  ev.type = x.Atom(type);
  for (uint32_t& v : ev.data.data32) v = 0xFFFFFFFFu;  // nothing in it is read
  xcb_send_event(x.Get(), 0, owner->owner, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  x.Sync();
}

TEST(InstanceLockX11, ARefusedCopysCallWakesTheWait) {
  ASSERT_TRUE(desk::HaveDisplay());
  desk::PumpFor(100);
  plat::TakeForwardRequest();  // nothing left over
  plat::qt::X11InstanceLock holder("tarolocktest");
  ASSERT_TRUE(holder.Acquire());
  holder.Listen();
  std::thread later([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    plat::qt::X11InstanceLock copy("tarolocktest");
    EXPECT_FALSE(plat::FirstCopy(copy, "tarolocktest", nullptr));
  });
  // A wait nothing wakes is ended after 3 s, and fails the test.
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread dog([&] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(3), [&] { return done; }))
      QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())->wakeUp();
  });
  const auto t0 = std::chrono::steady_clock::now();
  bool taken = false;
  while (!taken && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
    desk::Backend().WaitForEvent();
    taken = plat::TakeForwardRequest();
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - t0);
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_one();
  later.join();
  dog.join();
  EXPECT_TRUE(taken);
  EXPECT_LT(ms.count(), 2000) << "the call did not wake the wait";
}

TEST(InstanceLockX11, OnlyTheCallsOwnTypeIsTaken) {
  ASSERT_TRUE(desk::HaveDisplay());
  plat::qt::X11InstanceLock holder("tarolocktest");
  ASSERT_TRUE(holder.Acquire());
  holder.Listen();
  desk::PumpFor(50);
  plat::TakeForwardRequest();
  const struct {
    const char* type;
    bool taken;
  } cases[] = {{"_TAROLOCKTEST_S0", false},
               {"WM_PROTOCOLS", false},
               {"_TAROLOCKTEST_FORWARD", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    SendToOwner("_TAROLOCKTEST_S0", c.type);
    desk::PumpFor(200);
    EXPECT_EQ(plat::TakeForwardRequest(), c.taken);
  }
}

}  // namespace
