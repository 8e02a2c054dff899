#include "tools/exe_check/version_strings.h"

namespace exe_check {
namespace {

uint32_t U16(const Bytes& b, size_t at) {
  return at + 2 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 : 0;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// UTF-16 from AT up to a NUL or END; `at` is left after the NUL.
std::string Utf16(const Bytes& b, size_t& at, size_t end) {
  std::string out;
  while (at + 2 <= end) {
    uint32_t c = U16(b, at);
    at += 2;
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && at + 2 <= end) {
      const uint32_t low = U16(b, at);
      if (low >= 0xDC00 && low < 0xE000) {
        at += 2;
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

size_t Align4(size_t at) { return (at + 3) & ~size_t(3); }

// One node: its length, value length and type, a key, padding, the value, padding, then
// its children up to its length. Calls VISIT(key, value start, value length, type,
// children start, end) and returns the end.
template <typename Visit>
size_t Node(const Bytes& b, size_t at, size_t limit, Visit visit) {
  const size_t length = U16(b, at);
  if (length < 6 || at + length > limit) return limit;
  const size_t end = at + length;
  const uint32_t valueLength = U16(b, at + 2), type = U16(b, at + 4);
  size_t p = at + 6;
  const std::string key = Utf16(b, p, end);
  p = Align4(p);
  const size_t valueAt = p;
  // A text value's length counts UTF-16 units, a binary one's bytes.
  p += type == 1 ? 2 * size_t(valueLength) : valueLength;
  visit(key, valueAt, type, Align4(p), end);
  return Align4(end);
}

}  // namespace

std::map<std::string, std::string> ReadVersionStrings(const Bytes& b) {
  std::map<std::string, std::string> out;
  Node(b, 0, b.size(), [&](const std::string&, size_t, uint32_t, size_t children, size_t end) {
    for (size_t block = children; block < end;) {
      block = Node(b, block, end, [&](const std::string& key, size_t, uint32_t, size_t tables,
                                      size_t blockEnd) {
        if (key != "StringFileInfo") return;
        for (size_t table = tables; table < blockEnd;) {
          table = Node(b, table, blockEnd, [&](const std::string& name, size_t, uint32_t,
                                               size_t strings, size_t tableEnd) {
            out[""] = name;
            for (size_t s = strings; s < tableEnd;) {
              s = Node(b, s, tableEnd, [&](const std::string& k, size_t valueAt, uint32_t,
                                           size_t, size_t stringEnd) {
                size_t v = valueAt;
                out[k] = Utf16(b, v, stringEnd);
              });
            }
          });
        }
      });
    }
  });
  return out;
}

}  // namespace exe_check
