/*
 * Resamples row by row in integer arithmetic; a zero or negative size on either side gives an
 * empty vector.
 */
#include "platform/picture_scale.h"

namespace plat {

std::vector<Color> ScaleNearest(const Picture& picture, int32_t width, int32_t height) {
  std::vector<Color> out;
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return out;
  out.reserve(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    // The centre (y + 0.5) * source / target, doubled to stay whole: 4 rows into 2 take rows 1 and
    // 3, never reaching picture.height; 64 bits hold the product.
    const int32_t sy = int32_t((2 * int64_t(y) + 1) * picture.height / (2 * int64_t(height)));
    for (int32_t x = 0; x < width; ++x) {
      const int32_t sx = int32_t((2 * int64_t(x) + 1) * picture.width / (2 * int64_t(width)));
      out.push_back(picture.At(sx, sy));
    }
  }
  return out;
}

}  // namespace plat
