// The virtual desktop as a picture, for tests that look at pixels and for screenshots.
#include <algorithm>
#include <cstdint>
#include <vector>
#include <cstdlib>

#include "platform/headless/headless.h"

namespace plat::headless {
namespace {

constexpr Color kBackdrop = 0x00707060;  // a grey that no sprite uses
constexpr Color kTaskbar = RGB(16, 32, 96);

// Paints one window, clipped to its rectangle, its outline and the screen.
class WindowPainter {
 public:
  WindowPainter(Image& image, const WindowState& s, int32_t k) : image_(image), s_(s), k_(k) {}

  // Each picture pixel is a k x k block (nearest neighbour).
  void Fill() {
    const PixelGeometry& g = s_.geometry;
    const Picture* pic = s_.surface->picture;
    for (int32_t y = 0; y < g.height; ++y)
      for (int32_t x = 0; x < g.width; ++x) {
        const int32_t px = x / k_, py = y / k_;
        const bool covered = pic && px < pic->width && py < pic->height;
        Put(x, y, covered ? pic->At(px, py) : s_.surface->backColor);
      }
  }

  // Bresenham; a wide line grows below and to the right of each point, as on a desktop.
  void Line(const LineState& l) {
    int32_t x = l.x1, y = l.y1;
    const int32_t dx = std::abs(l.x2 - l.x1), dy = -std::abs(l.y2 - l.y1);
    const int32_t sx = l.x1 < l.x2 ? 1 : -1, sy = l.y1 < l.y2 ? 1 : -1;
    const int32_t width = std::max(l.widthPx, 1), lead = (width - 1) / 2;
    int32_t err = dx + dy;
    for (;;) {
      for (int32_t wy = 0; wy < width; ++wy)
        for (int32_t wx = 0; wx < width; ++wx)
          Put(x - lead + wx, y - lead + wy, l.systemColor ? Color(0) : l.color);
      if (x == l.x2 && y == l.y2) break;
      const int32_t e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
  }

  // Each character is a block the width of its advance, a space is blank; at k times the
  // logical metric, its margins too.
  void Text(const TextRun& t) {
    const Font& font = HeadlessBackend::FontOf(*s_.design);
    const int32_t lineHeight = HeadlessBackend::LineHeight(font) * k_;
    int32_t x = t.x;
    for (size_t i = 0; i < t.text.size();) {
      size_t n = 1;
      while (i + n < t.text.size() && (uint8_t(t.text[i + n]) & 0xC0) == 0x80) ++n;
      const int32_t advance =
          HeadlessBackend::MeasureText(std::string_view(t.text).substr(i, n), font) * k_;
      if (t.text[i] != ' ')
        for (int32_t y = t.y + 2 * k_; y < t.y + lineHeight - k_; ++y)
          for (int32_t gx = x + k_; gx < x + advance - k_; ++gx) Put(gx, y, t.color);
      x += advance;
      i += n;
    }
  }

 private:
  void Put(int32_t x, int32_t y, Color c) {
    const PixelGeometry& g = s_.geometry;
    if (x < 0 || y < 0 || x >= g.width || y >= g.height) return;
    if (s_.region && !s_.region->Contains(x, y)) return;
    const int32_t sx = g.x + x, sy = g.y + y;
    if (sx < 0 || sy < 0 || sx >= image_.width || sy >= image_.height) return;
    image_.pixels[size_t(sy) * size_t(image_.width) + size_t(sx)] = c;
  }

  Image& image_;
  const WindowState& s_;
  int32_t k_;
};

}  // namespace

Image HeadlessBackend::Render() const {
  Image image;
  const int32_t k = Scale();
  image.width = config_.widthPx * k;
  image.height = config_.heightPx * k;
  image.pixels.assign(size_t(image.width) * size_t(image.height), kBackdrop);
  std::vector<const Foreign*> others;
  for (const auto& [id, f] : foreign_) others.push_back(&f);
  std::sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->z < b->z; });
  auto other = others.begin();
  auto paintOthersBelow = [&](uint64_t z) {
    for (; other != others.end() && (*other)->z < z; ++other) {
      const PixelGeometry& g = (*other)->geometry;
      for (int32_t y = std::max(g.y, 0); y < std::min(g.y + g.height, image.height); ++y)
        for (int32_t x = std::max(g.x, 0); x < std::min(g.x + g.width, image.width); ++x)
          image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = (*other)->color;
    }
  };
  for (const WindowState* s : Windows()) {
    paintOthersBelow(s->z);
    if (!s->visible || s->design->kind == WindowKind::kHidden) continue;
    WindowPainter painter(image, *s, k);
    painter.Fill();
    for (const LineState& l : s->surface->lines) painter.Line(l);
    for (const TextRun& t : s->surface->texts) painter.Text(t);
  }
  paintOthersBelow(UINT64_MAX);
  // The taskbar stays above ordinary windows, so it covers whatever reaches beyond the
  // work area: below the floor, or above the work area when it is docked at the top.
  if (!config_.taskbarsDrawn) return image;
  if (!desktop_.docks.empty()) {
    for (const Dock& d : desktop_.docks)
      for (int32_t y = std::max(d.frame.top, 0); y < std::min(d.frame.bottom, image.height); ++y)
        for (int32_t x = std::max(d.frame.left, 0); x < std::min(d.frame.right, image.width); ++x)
          image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = kTaskbar;
    return image;
  }
  if (!config_.workAreaPublished) return image;
  const int32_t bottom = WorkAreaBottom();
  const int32_t top = config_.taskbarTopPx >= 0 ? config_.taskbarTopPx * k : bottom;
  auto bar = [&](int32_t from, int32_t to) {
    for (int32_t y = std::max(from, 0); y < std::min(to, image.height); ++y)
      std::fill_n(image.pixels.begin() + ptrdiff_t(y) * image.width, image.width, kTaskbar);
  };
  bar(top, image.height);
  bar(0, config_.workAreaTopPx * k);
  return image;
}

}  // namespace plat::headless
