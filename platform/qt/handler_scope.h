// Marks the time a game handler runs inside event delivery. Windows destroyed meanwhile
// are only hidden; they are deleted once no handler is on the stack any more, so that
// no event code returns into a deleted widget.
#pragma once

namespace plat::qt {

class HandlerScope {
 public:
  HandlerScope() { ++depth_; }
  ~HandlerScope() { --depth_; }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
  static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};

}  // namespace plat::qt
