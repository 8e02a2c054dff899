// Reading xtrace's lines: "001:<:00b4: 16: Request(2): ChangeWindowAttributes window=...",
// "001:<:0c2a: 20: SHAPE-Request(129,2): Mask ...", "001:>:0004:32: Reply to GetProperty: ...".
#include "tools/x_requests/trace_line.h"

#include <cstdlib>
#include <string>

namespace xreq {

namespace {

// The extension requests xtrace cannot name; the names are the extensions' own.
std::string UnknownName(std::string_view ext, int minor) {
  if (ext == "MIT-SHM" && minor == 5) return "CreatePixmap";
  if (ext == "MIT-SHM" && minor == 6) return "AttachFd";
  if (ext == "MIT-SHM" && minor == 7) return "CreateSegment";
  // Other numbers stay distinct as "#N"; a request whose minor number could not be read arrives as
  // -1 and becomes "#-1".
  std::string name = std::to_string(minor);
  name.insert(name.begin(), '#');
  return name;
}

// Accepts exactly four lower-case hex digits: "00b4" gives 11 * 16 + 4 = 180. On failure v may
// hold a partial value, so use it only when the result is true.
bool ReadHex(std::string_view s, unsigned& v) {
  if (s.size() != 4) return false;
  v = 0;
  for (const char c : s) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + unsigned(d);
  }
  return true;
}

}  // namespace

TraceLine ParseTraceLine(std::string_view line) {
  TraceLine t;
  // "CCC:<:SSSS:" or "CCC:>:SSSS:"; setup lines have no sequence number.
  if (line.size() < 11 || line[3] != ':' || line[5] != ':' || line[10] != ':') return t;
  const char dir = line[4];
  // `kind` is still kOther on this and the other early returns, which is what tells callers to
  // ignore the fields filled so far.
  if ((dir != '<' && dir != '>') || !ReadHex(line.substr(6, 4), t.sequence)) return t;
  t.connection = std::atoi(std::string(line.substr(0, 3)).c_str());
  std::string_view rest = line.substr(11);
  if (dir == '>') {
    // Skips the length field: "32: Reply to GetProperty: ..." leaves "Reply to GetProperty: ...".
    // Events and errors match neither prefix below and stay kOther.
    const size_t colon = rest.find(": ");
    if (colon == std::string_view::npos) return t;
    const std::string_view what = rest.substr(colon + 2);
    if (what.substr(0, 9) == "Reply to " || what.substr(0, 16) == "unexpected Reply")
      t.kind = TraceLine::kReply;
    return t;
  }
  const size_t req = rest.find("Request(");
  if (req == std::string_view::npos) return t;
  const size_t close = rest.find("): ", req);
  if (close == std::string_view::npos) return t;
  // The extension's name ends in '-' before "Request(" and may hold '-' itself (MIT-SHM).
  const size_t start = rest.rfind(' ', req);
  // For " 20: SHAPE-Request(129,2): Mask", req is 11 and start is 4, so five characters from 5
  // give "SHAPE". A core request has a space before "Request(" and gets an empty name here. With
  // no space at all, start + 1 wraps to 0 and the name begins at the start of `rest`.
  const std::string_view ext =
      req > 0 && rest[req - 1] == '-' ? rest.substr(start + 1, req - 1 - (start + 1))
                                      : std::string_view();
  const std::string_view tail = rest.substr(close + 3);
  const size_t space = tail.find(' ');
  std::string name(tail.substr(0, space));
  if (!ext.empty()) {
    if (name == "UNKNOWN") {
      const size_t comma = rest.find(',', req);
      // The minor number follows the comma, and atoi stops at the closing parenthesis. A comma
      // beyond `close` belongs to the arguments, and a missing one is npos, so both give -1.
      name = UnknownName(ext, comma < close ? std::atoi(std::string(rest.substr(comma + 1)).c_str()) : -1);
    }
    name = std::string(ext) + ":" + name;
  }
  t.kind = TraceLine::kRequest;
  t.name = std::move(name);
  // Unlike the name, args is not copied, so the caller's line must stay unchanged while args is in
  // use.
  t.args = space == std::string_view::npos ? std::string_view() : tail.substr(space + 1);
  return t;
}

}  // namespace xreq
