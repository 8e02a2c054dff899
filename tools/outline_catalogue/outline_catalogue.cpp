// Prints every outline of the shape catalogue, the sprites' and the balloon caps', one a
// line: "sprite N ROWS" or "cap N ROWS", ROWS as `window_probe outline` prints a window's
// shape ("y:x0-x1,x2-x3 ..." a row each of its runs, half-open, in logical pixels of the
// window). Given W H, each outline is cut to a window of that size, as the window system
// cuts it (a cap's record reaches past its window).
//
//   outline_catalogue [W H] The end-to-end tests of a scaled desktop check that each sprite's shape, read
// back from the X server and taken in blocks of k x k, is one of these lines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "balloon/balloon.h"
#include "platform/rect_region.h"
#include "shaping/shapes.h"

namespace {

int32_t g_clipW = 1 << 20, g_clipH = 1 << 20;

void PrintRecord(const char* kind, size_t index, const uint8_t* slot) {
  const uint32_t bytes = taro::RecordBytes(slot);
  if (bytes <= taro::kRecordHeaderBytes) return;  // a slot never written
  const plat::XForm identity{1, 0, 0, 1, 0, 0};
  const auto region = plat::RectRegion::FromRecord(&identity, bytes, slot);
  if (!region || region->Rects().empty()) return;
  int32_t right = 0, bottom = 0;
  for (const plat::Rect& r : region->Rects()) {
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
  }
  right = std::min(right, g_clipW);
  bottom = std::min(bottom, g_clipH);
  std::string out;
  for (int32_t y = 0; y < bottom; ++y) {
    std::string row;
    int32_t start = -1;
    for (int32_t x = 0; x <= right; ++x) {
      const bool on = x < right && region->Contains(x, y);
      if (on && start < 0) start = x;
      if (!on && start >= 0) {
        row += (row.empty() ? "" : ",") + std::to_string(start) + "-" + std::to_string(x);
        start = -1;
      }
    }
    if (!row.empty()) out += (out.empty() ? "" : " ") + std::to_string(y) + ":" + row;
  }
  std::printf("%s %zu %s\n", kind, index, out.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    g_clipW = std::atoi(argv[1]);
    g_clipH = std::atoi(argv[2]);
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: outline_catalogue [W H]\n");
    return 2;
  }
  taro::BuildShapeTable();
  taro::BuildCapTable();
  for (size_t i = 0; i < taro::aShapeData.size(); ++i)
    PrintRecord("sprite", i, taro::aShapeData[i].data());
  for (size_t i = 0; i < taro::aCapData.size(); ++i)
    PrintRecord("cap", i, taro::aCapData[i].data());
  return 0;
}
