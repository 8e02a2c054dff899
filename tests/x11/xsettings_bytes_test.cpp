// The settings manager's list read from hand-made bytes: the scale's two integers found
// among settings of every type in either byte order, and any list cut short or ill-formed
// taken as none, never half read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qt/x11/xsettings_bytes.h"

namespace plat::qt::x11 {
namespace {

// A list as a manager writes it, in either byte order.
class List {
 public:
  explicit List(bool msbFirst = false) : msb_(msbFirst) {}
  List& Int(const std::string& name, int32_t v) { return Head(0, name).Card(uint32_t(v), 4); }
  List& Str(const std::string& name, const std::string& v) {
    Head(1, name).Card(uint32_t(v.size()), 4);
    return Text(v);
  }
  List& Color(const std::string& name) {
    Head(2, name);
    for (int i = 0; i < 4; ++i) Card(0xffff, 2);
    return *this;
  }
  std::vector<uint8_t> Bytes() const {
    List head(msb_);
    head.bytes_ = {uint8_t(msb_ ? 1 : 0), 0, 0, 0};
    head.Card(7, 4).Card(count_, 4);  // the list's serial, its count
    head.bytes_.insert(head.bytes_.end(), bytes_.begin(), bytes_.end());
    return head.bytes_;
  }

 private:
  List& Head(uint8_t type, const std::string& name) {
    ++count_;
    bytes_.push_back(type);
    bytes_.push_back(0);
    Card(uint32_t(name.size()), 2);
    return Text(name).Card(3, 4);  // the setting's serial
  }
  List& Card(uint32_t v, int width) {
    for (int i = 0; i < width; ++i) bytes_.push_back(uint8_t(v >> (8 * (msb_ ? width - 1 - i : i))));
    return *this;
  }
  List& Text(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    while (bytes_.size() % 4) bytes_.push_back(0);
    return *this;
  }

  bool msb_;
  uint32_t count_ = 0;
  std::vector<uint8_t> bytes_;
};

// What a desktop scaled by 2 publishes, among its other settings.
List Scaled(bool msbFirst) {
  List l(msbFirst);
  l.Str("Net/ThemeName", "Adwaita").Int("Xft/DPI", 192 * 1024).Color("Gtk/Colour")
      .Str("Gtk/FontName", "Sans 10").Int("Gdk/WindowScalingFactor", 2).Int("Xft/Hinting", 1);
  return l;
}

TEST(XSettingsBytes, TheScaleIsReadAmongSettingsOfEveryTypeInEitherByteOrder) {
  for (const bool msb : {false, true}) {
    SCOPED_TRACE(msb ? "most significant byte first" : "least significant byte first");
    const std::optional<XSettingsScale> s = ReadXSettingsScale(Scaled(msb).Bytes());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->xftDpi, 192 * 1024);
    EXPECT_EQ(s->windowScale, 2);
  }
  const std::optional<XSettingsScale> none = ReadXSettingsScale(List().Str("Net/ThemeName", "x").Bytes());
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->xftDpi);
  EXPECT_FALSE(none->windowScale);
  // A name that only begins like one of the scale's is another setting.
  EXPECT_FALSE(ReadXSettingsScale(List().Int("Xft/DPIX", 1).Int("Xft/DP", 2).Bytes())->xftDpi);
}

TEST(XSettingsBytes, EveryListCutShortIsNone) {
  const std::vector<uint8_t> whole = Scaled(false).Bytes();
  ASSERT_TRUE(ReadXSettingsScale(whole));
  for (size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(ReadXSettingsScale({whole.data(), n})) << "cut to " << n << " of " << whole.size() << " bytes";
}

TEST(XSettingsBytes, IllFormedListsAreNone) {
  auto with = [](std::vector<uint8_t> b, size_t at, std::vector<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
    return b;
  };
  const std::vector<uint8_t> one = List().Int("Xft/DPI", 98304).Bytes();  // the setting at 12
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"an unknown byte order", with(one, 0, {2})},
      {"more settings counted than there are", with(one, 8, {2})},
      {"a count near the largest", with(one, 8, {0xff, 0xff, 0xff, 0xff})},
      {"an unknown setting type", with(one, 12, {3})},
      {"a name longer than the list", with(one, 14, {0xff, 0xff})},
      {"a string longer than the list", with(List().Str("a", "b").Bytes(), 24, {0xfd, 0xff, 0xff, 0xff})},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadXSettingsScale(c.bytes)) << c.what;
}

}  // namespace
}  // namespace plat::qt::x11
