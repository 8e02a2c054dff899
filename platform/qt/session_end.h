// The end of the session as a session manager or init tells it, SIGTERM and SIGHUP, taken
// as the system's request to end the program (SystemAsksToEnd) within the next pump or
// wait, instead of the signal's default death.
#pragma once

#include <memory>

class QSocketNotifier;

namespace plat::qt {

class SessionEndWatch {
 public:
  SessionEndWatch();  // after the QApplication
  ~SessionEndWatch();
  SessionEndWatch(const SessionEndWatch&) = delete;
  SessionEndWatch& operator=(const SessionEndWatch&) = delete;

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace plat::qt
