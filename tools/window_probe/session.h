// The displays a probe works on: the one whose windows it reads, and the one whose picture
// it reads and whose pointer it moves (the same, or WINDOW_PROBE_OUTPUT's for a nested
// compositor whose X server has no picture of its own).
#pragma once

#include <memory>
#include <string>

#include "tools/common/xcb/connection.h"

namespace probe {

class Session {
 public:
  // $DISPLAY, and the output display named (none: the same).
  explicit Session(const char* output = nullptr);
  // Empty when both displays are open, else what failed.
  const std::string& Error() const { return error_; }

  xh::Connection& X() { return *x_; }
  xh::Connection& Out() { return out_ ? *out_ : *x_; }
  bool SeparateOutput() const { return out_ != nullptr; }

 private:
  std::unique_ptr<xh::Connection> x_, out_;
  std::string error_;
};

}  // namespace probe
