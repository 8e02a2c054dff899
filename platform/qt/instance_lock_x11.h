// The desktop claim on X11: a selection of the program's own on the display's screen,
// owned through a connection of its own that lives as long as the process. The server
// drops a client's selections when its connection closes, so a copy that crashed blocks
// no later start.
#pragma once

#include <string>

#include "platform/instance_lock.h"

struct xcb_connection_t;

namespace plat::qt {

class X11InstanceLock : public InstanceLock {
 public:
  // `program` names the selection: _PROGRAM_S<screen>.
  explicit X11InstanceLock(const char* program) : program_(program) {}
  ~X11InstanceLock() override;
  X11InstanceLock(const X11InstanceLock&) = delete;
  X11InstanceLock& operator=(const X11InstanceLock&) = delete;

  bool Acquire() override;

 private:
  std::string program_;
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace plat::qt
