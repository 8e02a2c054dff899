// Icons drawn at the sizes a system asks: whole scales copy pixels, halvings keep one of two.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/picture_scale.h"

namespace {

// A 4 x 2 picture whose every pixel is its own colour: column x, row y holds 10 y + x.
constexpr std::array<plat::Color, 8> kPixels{0, 1, 2, 3, 10, 11, 12, 13};
const plat::Picture kPicture{4, 2, kPixels.data()};

TEST(ScaleNearest, EachPixelComesFromTheSourcePixelUnderItsCentre) {
  const struct {
    int32_t width, height;
    std::vector<plat::Color> want;
  } cases[] = {
      {4, 2, {0, 1, 2, 3, 10, 11, 12, 13}},                  // as it is
      {8, 2, {0, 0, 1, 1, 2, 2, 3, 3, 10, 10, 11, 11, 12, 12, 13, 13}},  // twice as wide
      {2, 1, {11, 13}},                                       // halved: the second of each pair
      {3, 2, {0, 2, 3, 10, 12, 13}},                          // 4 to 3 drops one column
      {4, 4, {0, 1, 2, 3, 0, 1, 2, 3, 10, 11, 12, 13, 10, 11, 12, 13}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::ScaleNearest(kPicture, c.width, c.height), c.want) << c.width << "x" << c.height;
}

TEST(ScaleNearest, NothingForAnEmptySizeOrPicture) {
  EXPECT_TRUE(plat::ScaleNearest(kPicture, 0, 4).empty());
  EXPECT_TRUE(plat::ScaleNearest(plat::Picture{0, 0, nullptr}, 16, 16).empty());
}

}  // namespace
