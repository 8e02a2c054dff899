// Opening the probe's displays.
#include "tools/window_probe/session.h"

namespace probe {

// Opens the default display first and the named output only if that worked. A null or empty name
// leaves out_ unset, so Out() gives the first connection.
Session::Session(const char* output) : x_(std::make_unique<xh::Connection>()) {
  if (!x_->Ok()) {
    error_ = "cannot open the display";
    return;
  }
  if (output && *output) {
    out_ = std::make_unique<xh::Connection>(output);
    if (!out_->Ok()) error_ = std::string("cannot open the output display ") + output;
  }
}

}  // namespace probe
