// Reading the XSETTINGS list: a byte order, a serial, a count, then each setting's type,
// name and serial and a value of that type, every part padded to four bytes.
#include "platform/qt/x11/xsettings_bytes.h"

#include <string_view>

namespace plat::qt::x11 {
namespace {

// A cursor over the list. Each step checks its length against what is left before moving, so at_
// never passes the end and the subtractions can't wrap; a step that fails leaves at_ where it was.
class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, bool msbFirst) : bytes_(bytes), msb_(msbFirst) {}

  bool Skip(size_t n) {
    if (n > bytes_.size() - at_) return false;
    at_ += n;
    return true;
  }
  std::optional<uint32_t> Card(size_t width) {
    if (width > bytes_.size() - at_) return std::nullopt;
    uint32_t v = 0;
    // Bytes 01 02 read as 258 with the most significant first, as 513 otherwise.
    for (size_t i = 0; i < width; ++i)
      v |= uint32_t(bytes_[at_ + i]) << (8 * (msb_ ? width - 1 - i : i));
    at_ += width;
    return v;
  }
  std::optional<std::string_view> Text(size_t n) {
    if (n > bytes_.size() - at_) return std::nullopt;
    // The view points into the caller's bytes. Only the n bytes are returned, but the padding must
    // be there too: a name of 7 takes 8.
    const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    return Skip(Padded(n)) ? std::optional(s) : std::nullopt;
  }
  static size_t Padded(size_t n) { return (n + 3) / 4 * 4; }

 private:
  std::span<const uint8_t> bytes_;
  bool msb_;
  size_t at_ = 0;
};

enum Type : uint8_t { kInteger = 0, kString = 1, kColor = 2 };

}  // namespace

std::optional<XSettingsScale> ReadXSettingsScale(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes[0] > 1) return std::nullopt;
  Reader in(bytes, bytes[0] == 1);
  std::optional<uint32_t> count;
  if (!in.Skip(4) || !in.Card(4) || !(count = in.Card(4))) return std::nullopt;
  XSettingsScale out;
  // A count larger than the list holds fails at the first setting that is cut short, and the
  // values found before it are dropped.
  for (uint32_t i = 0; i < *count; ++i) {
    const std::optional<uint32_t> type = in.Card(1);
    std::optional<uint32_t> nameLength;
    if (!type || !in.Skip(1) || !(nameLength = in.Card(2))) return std::nullopt;
    const std::optional<std::string_view> name = in.Text(*nameLength);
    if (!name || !in.Card(4)) return std::nullopt;  // the setting's own serial
    switch (*type) {
      case kInteger: {
        const std::optional<uint32_t> v = in.Card(4);
        if (!v) return std::nullopt;
        // The cast brings back the sign: 0xFFFFFFFF is -1. Of settings named twice, the last
        // counts.
        if (*name == "Xft/DPI") out.xftDpi = int32_t(*v);
        else if (*name == "Gdk/WindowScalingFactor") out.windowScale = int32_t(*v);
        break;
      }
      case kString: {
        const std::optional<uint32_t> length = in.Card(4);
        // Unused values are still stepped over, or the next setting would be read from the wrong
        // place.
        if (!length || !in.Text(*length)) return std::nullopt;
        break;
      }
      case kColor:
        if (!in.Skip(8)) return std::nullopt;
        break;
      // An unknown type has no known length, so what follows can't be found.
      default: return std::nullopt;
    }
  }
  return out;
}

}  // namespace plat::qt::x11
