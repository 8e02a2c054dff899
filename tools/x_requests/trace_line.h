// One line of xtrace's output, as far as the request count needs it: a request with its
// connection, sequence number, name and arguments, or a reply to one; anything else
// (events, errors, connection setup) is of no interest here.
#pragma once

#include <string>
#include <string_view>

namespace xreq {

struct TraceLine {
  enum Kind { kOther, kRequest, kReply };
  Kind kind = kOther;
  int connection = 0;
  unsigned sequence = 0;
  // "ConfigureWindow" for the core protocol, "SHAPE:Mask" for an extension's request.
  std::string name;
  std::string_view args;  // what follows the name, into the line given
};

// Reads `line` (without its newline); the result's args point into it.
TraceLine ParseTraceLine(std::string_view line);

// The pass marker that tools/autopilot writes into the game's request stream.
inline bool IsPassMark(const TraceLine& l) {
  return l.kind == TraceLine::kRequest && l.name == "NoOperation";
}

}  // namespace xreq
