// The desktop claim on X11: a selection of the program's own on the display's screen,
// owned through a connection of its own that lives as long as the process. The server
// drops a client's selections when its connection closes, so a copy that crashed blocks
// no later start. A later copy, refused, sends the owner window a client message of the
// program's own atom, and the holder, once listening, brings its windows forward.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/instance_lock.h"

struct xcb_connection_t;
class QSocketNotifier;

namespace plat::qt {

class X11InstanceLock : public InstanceLock {
 public:
  // `program` names the selection: _PROGRAM_S<screen>.
  explicit X11InstanceLock(const char* program);
  ~X11InstanceLock() override;
  X11InstanceLock(const X11InstanceLock&) = delete;
  X11InstanceLock& operator=(const X11InstanceLock&) = delete;

  bool Acquire() override;
  void CallHolderForward() override;
  // The holder's side, once the application's event loop exists: a later copy's call
  // wakes it and reaches the front end as the desktop asking for the windows to come
  // forward. No-op when the lock is not held.
  void Listen();

 private:
  void Read();

  std::string program_;
  xcb_connection_t* connection_ = nullptr;
  uint32_t selection_ = 0, forward_ = 0;  // atoms
  uint32_t owner_ = 0;                    // our window holding the selection
  uint32_t holder_ = 0;                   // refused: the window that holds it
  bool held_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace plat::qt
