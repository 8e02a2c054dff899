// The sprite and cap records as the two tables hold them after being filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "balloon/balloon.h"
#include "tests/game/region_record_reader.h"
#include "shaping/shapes.h"

namespace {

using plat::Rect;
using taro::aCapData;
using taro::aShapeData;

// Checks the filled shape and cap tables against what is written out here by hand: rectangle
// lists, header values, pixel counts and small end pictures. A fixture fills both tables before a
// test and clears them after it; its readers turn a slot's bytes back into rectangles, and small
// helpers measure those as areas, pixel sets, tight boxes and row bands. The same records are thus
// judged several ways, so a wrong rectangle tends to show both in the list and in the geometry.
// The last test needs no tables and checks the record writer on a slot of its own.
struct SpriteRow {
  Rect bound;
  uint32_t count;
  size_t pixels;
};
// Bound, rectangle count and pixels covered, per shape index.
const SpriteRow kSprites[14] = {
    {{2, 0, 13, 32}, 20, 207},  {{0, 0, 17, 32}, 31, 245},  {{2, 0, 26, 32}, 37, 239},
    {{2, 3, 31, 32}, 35, 228},  {{2, 7, 30, 32}, 37, 224},  {{2, 13, 30, 32}, 32, 199},
    {{2, 0, 33, 32}, 29, 203},  {{2, 0, 33, 32}, 28, 188},  {{2, 16, 33, 32}, 24, 185},
    {{2, 0, 33, 32}, 29, 195},  {{2, 10, 31, 32}, 32, 195}, {{1, 0, 5, 5}, 4, 12},
    {{1, 1, 17, 17}, 3, 252},   {{2, 2, 76, 37}, 42, 1179},
};
// There is no pixel count as there is for the sprites, because the visible end of a cap is
// compared pixel by pixel with its picture instead.
struct CapRow {
  Rect bound;
  uint32_t count;
  int32_t width;  // of the end window, in pixels
};
// Caps 0 and 3, and 1 and 2, share bound and width, yet their counts differ. Only the end is
// mirrored, while the filled part stays on the right: row 1 of cap 0 is the single rectangle 7 to
// 121, but in cap 3 the ink lies at 0 to 1, apart from the fill at 8 to 121, and takes two.
const CapRow kCaps[4] = {
    {{0, 0, 121, 270}, 13, 8},
    {{0, 0, 106, 270}, 20, 7},
    {{0, 0, 106, 270}, 12, 7},
    {{0, 0, 121, 270}, 18, 8},
};
// The end pictures of caps 0 and 1, 18 rows each; 'R' is the red cut away by the outline.
// Caps 3 and 2 are these mirrored.
const char* const kEndPictures[2][18] = {
    {"RRRRRRRR", "RRRRRRRs", "RRRRRssk", "RRRsskkk", "RRRskkkk", "RRskkkkk",
     "Rskkkkkk", "Rskkkkkk", "Rskkkkkk", "Rskkkkkk", "Rskkkkkk", "RRskkkkk",
     "RRsskkkk", "RRskkkkk", "Rskkkkkk", "Rskkksss", "skkssRRR", "sssRRRRR"},
    {"RRRRRRR", "sRRRRRR", "kssRRRR", "kkkssRR", "kkkksRR", "kkkkksR",
     "kkkkkks", "kkkkkks", "kkkkkks", "kkkkkks", "kkkkkks", "kkkkksR",
     "kkkksRR", "kkkssRR", "kssRRRR", "sRRRRRR", "RRRRRRR", "RRRRRRR"},
};
// Whether pixel x, y of cap i's end picture is opaque.
bool EndOpaque(int i, int32_t x, int32_t y, int32_t width) {
  // 3 - i turns cap 2 into 1 and cap 3 into 0, so the call recurses once at most. For cap 3, pixel
  // (0, 1) of width 8 becomes pixel (7, 1) of cap 0, an 's', hence opaque; the listed rectangle
  // 0,1,1,2 of cap 3 is that pixel. A pair shares one width, so the flip stays inside the row.
  if (i >= 2) return EndOpaque(3 - i, width - 1 - x, y, width);
  return kEndPictures[i][y][x] != 'R';
}

// The rectangles of every record as the catalogue lists them, in order.
const char* const kListedShapes[14] = {
    // 0
    "7,0,10,1 6,1,11,2 5,2,12,5 6,5,12,6 6,6,11,7 7,7,11,8 7,8,12,9 6,9,12,11 6,11,13,14 "
    "5,14,13,15 5,15,12,18 6,18,12,19 5,19,12,22 4,22,8,24 9,22,12,24 4,24,7,30 "
    "9,24,12,30 2,30,7,31 8,30,12,31 2,31,12,32 ",
    // 1
    "11,0,14,1 11,1,16,2 10,2,17,5 11,5,16,6 0,6,3,7 10,6,15,7 1,7,4,8 9,7,15,8 2,8,15,9 "
    "4,9,16,10 6,10,16,11 0,11,2,12 5,11,16,12 0,12,16,13 1,13,7,14 8,13,15,14 8,14,14,16 "
    "8,16,13,18 7,18,13,20 6,20,13,21 6,21,12,23 5,23,12,25 5,25,8,27 9,25,12,27 "
    "4,27,8,28 9,27,12,28 4,28,7,30 9,28,12,30 2,30,7,31 8,30,12,31 2,31,12,32 ",
    // 2
    "12,0,15,1 12,1,15,2 23,1,25,2 12,2,15,3 17,2,26,3 11,3,15,4 16,3,26,4 11,4,14,5 "
    "16,4,23,5 11,5,14,6 16,5,22,6 12,6,15,7 16,6,22,7 12,7,22,8 12,8,21,9 12,9,20,10 "
    "12,10,19,12 11,12,19,13 11,13,18,14 10,14,18,15 10,15,17,17 10,17,16,18 9,18,15,19 "
    "8,19,14,20 7,20,13,21 7,21,12,22 6,22,12,23 5,23,12,25 5,25,8,27 9,25,12,27 "
    "4,27,8,28 9,27,12,28 4,28,7,30 9,28,12,30 2,30,7,31 8,30,12,31 2,31,12,32 ",
    // 3
    "22,3,25,4 21,4,25,5 20,5,23,6 19,6,22,8 18,8,21,9 22,8,26,9 18,9,20,10 21,9,27,10 "
    "17,10,20,11 21,10,27,11 17,11,27,13 14,13,29,14 12,14,23,15 24,14,30,15 11,15,22,16 "
    "27,15,30,16 10,16,20,17 28,16,31,17 10,17,19,18 29,17,31,18 9,18,17,19 8,19,15,20 "
    "7,20,14,21 7,21,13,22 6,22,12,23 5,23,12,25 5,25,8,27 9,25,12,27 4,27,8,28 "
    "9,27,12,28 4,28,7,30 9,28,12,30 2,30,7,31 8,30,12,31 2,31,12,32 ",
    // 4
    "23,7,26,8 21,8,26,9 20,9,24,10 19,10,23,11 18,11,22,12 23,11,26,12 18,12,21,13 "
    "22,12,27,13 18,13,28,14 17,14,28,15 15,15,27,16 14,16,26,17 13,17,25,18 12,18,25,19 "
    "10,19,19,20 22,19,27,20 9,20,18,21 24,20,28,21 8,21,17,22 25,21,29,22 7,22,15,23 "
    "27,22,30,23 6,23,14,24 27,23,30,24 6,24,13,25 28,24,30,25 5,25,12,26 28,25,29,26 "
    "5,26,8,27 9,26,12,27 4,27,8,28 9,27,12,28 4,28,7,30 9,28,12,30 2,30,7,31 8,30,12,31 "
    "2,31,12,32 ",
    // 5
    "23,13,29,14 22,14,30,15 21,15,24,16 20,16,23,17 25,16,28,17 20,17,23,18 24,17,29,18 "
    "14,18,29,19 13,19,29,20 10,20,29,21 9,21,28,22 8,22,25,23 7,23,14,24 23,23,26,24 "
    "6,24,13,25 24,24,27,25 6,25,9,26 10,25,12,26 24,25,27,26 5,26,8,28 9,26,12,28 "
    "25,26,27,28 5,28,7,29 9,28,12,29 25,28,27,29 3,29,7,30 9,29,12,30 24,29,27,30 "
    "2,30,7,31 8,30,12,31 24,30,26,31 2,31,12,32 ",
    // 6
    "25,15,33,16 23,16,33,17 22,17,28,18 21,18,29,19 14,19,29,20 13,20,29,21 10,21,29,22 "
    "8,22,28,23 7,23,26,24 6,24,14,25 23,24,26,25 6,25,13,26 23,25,26,26 5,26,8,27 "
    "9,26,12,27 22,26,26,27 5,27,8,28 9,27,12,28 22,27,25,28 5,28,7,29 9,28,12,29 "
    "21,28,24,29 3,29,7,30 9,29,12,30 19,29,23,30 2,30,7,31 8,30,12,31 19,30,23,31 "
    "2,31,12,32 ",
    // 7
    "25,16,28,17 24,17,29,18 21,18,31,19 14,19,33,20 13,20,29,21 30,20,33,21 10,21,29,22 "
    "9,22,28,23 8,23,25,24 6,24,14,25 21,24,24,25 6,25,13,26 21,25,23,26 5,26,9,27 "
    "10,26,12,27 20,26,23,27 5,27,8,28 9,27,12,28 19,27,22,28 5,28,8,29 9,28,12,29 "
    "17,28,21,29 3,29,7,30 9,29,12,30 17,29,20,30 2,30,7,31 8,30,12,31 2,31,12,32 ",
    // 8
    "25,16,28,17 24,17,29,18 14,18,29,19 13,19,29,20 10,20,30,21 9,21,31,22 8,22,25,23 "
    "28,22,33,23 7,23,19,24 29,23,33,24 6,24,18,25 30,24,33,25 6,25,9,26 10,25,12,26 "
    "13,25,16,26 5,26,8,28 9,26,12,28 5,28,7,29 9,28,12,29 3,29,7,30 9,29,12,30 2,30,7,31 "
    "8,30,12,31 2,31,12,32 ",
    // 9
    "11,15,14,16 11,16,15,17 13,17,17,18 25,17,28,18 14,18,20,19 24,18,29,19 15,19,29,20 "
    "13,20,29,21 10,21,29,22 9,22,28,23 7,23,30,24 6,24,14,25 25,24,31,25 6,25,13,26 "
    "28,25,33,26 5,26,9,27 10,26,12,27 29,26,33,27 5,27,8,28 9,27,12,28 30,27,33,28 "
    "5,28,7,29 9,28,12,29 30,28,33,29 3,29,7,30 9,29,12,30 2,30,7,31 8,30,12,31 "
    "2,31,12,32 ",
    // 10
    "16,10,18,13 16,13,19,14 17,14,19,15 17,15,20,16 18,16,21,17 25,16,28,17 19,17,21,18 "
    "24,17,29,18 14,18,29,19 13,19,29,20 10,20,29,21 9,21,28,22 8,22,26,23 7,23,14,24 "
    "23,23,27,24 6,24,13,25 24,24,28,25 6,25,9,26 10,25,12,26 26,25,29,26 5,26,8,28 "
    "9,26,12,28 28,26,30,28 5,28,7,29 9,28,12,29 29,28,31,29 3,29,7,30 9,29,12,30 "
    "29,29,31,30 2,30,7,31 8,30,12,31 2,31,12,32 ",
    // 11
    "2,1,4,2 1,2,5,3 1,3,5,4 2,4,4,5 ",
    // 12
    "2,1,16,2 1,2,17,16 2,16,16,17 ",
    // 13
    "33,2,39,3 32,3,40,4 31,4,34,5 30,5,33,6 35,5,38,6 30,6,33,7 34,6,39,7 24,7,39,8 "
    "23,8,39,9 20,9,39,10 19,10,38,11 18,11,35,12 17,12,24,13 33,12,36,13 16,13,23,14 "
    "34,13,37,14 16,14,19,15 20,14,22,15 34,14,37,15 15,15,18,17 19,15,22,17 35,15,37,17 "
    "15,17,17,18 19,17,22,18 35,17,37,18 13,18,17,19 19,18,22,19 34,18,37,19 12,19,17,20 "
    "18,19,22,20 34,19,36,20 12,20,22,21 3,21,17,22 18,21,32,22 33,21,47,22 61,21,75,22 "
    "2,22,48,36 60,22,76,36 3,36,17,37 18,36,32,37 33,36,47,37 61,36,75,37 ",
};
// Each list ends with one rectangle from row 18 down to 270 across the full width of the bound;
// the rows above it carry the outline of the end.
const char* const kListedCaps[4] = {
    // 0
    "8,0,121,1 7,1,121,2 5,2,121,3 3,3,121,5 2,5,121,6 1,6,121,11 2,11,121,14 1,14,121,16 "
    "0,16,5,17 8,16,121,17 0,17,3,18 8,17,121,18 0,18,121,270 ",
    // 1
    "7,0,106,1 0,1,1,2 7,1,106,2 0,2,3,3 7,2,106,3 0,3,5,5 7,3,106,5 0,5,6,6 7,5,106,6 "
    "0,6,106,11 0,11,6,12 7,11,106,12 0,12,5,14 7,12,106,14 0,14,3,15 7,14,106,15 "
    "0,15,1,16 7,15,106,16 7,16,106,18 0,18,106,270 ",
    // 2
    "7,0,106,1 6,1,106,2 4,2,106,3 2,3,106,5 1,5,106,6 0,6,106,11 1,11,106,12 2,12,106,14 "
    "4,14,106,15 6,15,106,16 7,16,106,18 0,18,106,270 ",
    // 3
    "8,0,121,1 0,1,1,2 8,1,121,2 0,2,3,3 8,2,121,3 0,3,5,5 8,3,121,5 0,5,6,6 8,5,121,6 "
    "0,6,7,11 8,6,121,11 0,11,6,14 8,11,121,14 0,14,7,16 8,14,121,16 3,16,121,17 "
    "5,17,121,18 0,18,121,270 ",
};

// GoogleTest builds a new fixture object for each test, so the tables are filled afresh every time
// and no test depends on what another left in them.
class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() {
    taro::BuildShapeTable();
    taro::BuildCapTable();
  }
  ~CatalogueTest() override {  // the tables are zero when the program starts
    // The tables are globals that outlive the fixture, so without this reset other tests in the
    // same program could find them already filled.
    aShapeData = {};
    aCapData = {};
  }
  // The slot's capacity caps the read, so a corrupt count fails a comparison instead of running
  // past the slot.
  static ReadBack Sprite(int i) { return ReadRecord(aShapeData[i].data(), taro::kSpriteSlotRects); }
  static ReadBack Cap(int i) { return ReadRecord(aCapData[i].data(), taro::kCapSlotRects); }
};

// Right and bottom edges are exclusive, so the comparisons are strict and rectangles that only
// touch do not meet: 0,0,5,1 and 5,0,9,1 fail at 5 < 5.
bool Meet(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first pair of rectangles that share a pixel, as "i and j"; empty when none do.
std::string SharedPixel(const std::vector<Rect>& rects) {
  // Starting j after i keeps a rectangle from being compared with itself and visits each pair
  // once; the largest record, with 42 rectangles, gives 861 pairs.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      if (Meet(rects[i], rects[j])) return std::to_string(i) + " and " + std::to_string(j);
  return {};
}

bool Covers(const std::vector<Rect>& rects, int32_t x, int32_t y) {
  // As a box one pixel wide and high, the pixel can go through the same half-open test: (2, 31)
  // becomes 2,31,3,32.
  const Rect pixel{x, y, x + 1, y + 1};
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return Meet(r, pixel); });
}

// Shared pixels are counted once per rectangle, whereas Cover collects them in a set; the two
// totals agree only when nothing overlaps. The sides must not be negative, since the casts are to
// an unsigned type.
size_t Area(const std::vector<Rect>& rects) {
  size_t a = 0;
  for (const Rect& r : rects) a += size_t(r.right - r.left) * size_t(r.bottom - r.top);
  return a;
}

Rect TightBox(const std::vector<Rect>& rects) {
  // Growing from the first rectangle avoids made-up starting limits, but it means the list must
  // not be empty.
  Rect b = rects.front();
  for (const Rect& r : rects)
    b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
         std::max(b.bottom, r.bottom)};
  return b;
}

// Sorted by top then left; rows overlap only within a band of equal top and bottom; within
// a band the rectangles neither overlap nor touch. Returns the first fault found.
std::string BandFault(const std::vector<Rect>& rects) {
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& r = rects[i];
    if (r.left >= r.right || r.top >= r.bottom) return "empty rectangle " + std::to_string(i);
    // The first rectangle has no predecessor to be ordered against.
    if (i == 0) continue;
    const Rect& p = rects[i - 1];
    // Equal tops need a strictly greater left edge, so a repeated rectangle is reported here too.
    if (p.top > r.top || (p.top == r.top && p.left >= r.left))
      return "order at " + std::to_string(i);
    // Neighbours in a band need at least one empty column between them: 2,30,7,31 and 8,30,12,31
    // pass, but a second one starting at 7 would be a fault, as the two should have been one
    // rectangle.
    if (p.top == r.top && (p.bottom != r.bottom || p.right >= r.left))
      return "band at " + std::to_string(i);
    // Columns play no part here: 0,0,5,3 and 9,1,12,2 share no pixel, yet their rows overlap
    // without being the same band, so they are reported.
    for (size_t j = 0; j < i; ++j) {
      const Rect& q = rects[j];
      if (q.top < r.bottom && r.top < q.bottom && (q.top != r.top || q.bottom != r.bottom))
        return "rows of " + std::to_string(j) + " and " + std::to_string(i) + " overlap";
    }
  }
  return {};
}

// The header is 32 bytes and each rectangle takes 16, so shape 0 with 20 rectangles must state 320
// bytes of rectangle data.
void ExpectCommonHeader(const ReadBack& r, uint32_t count, const Rect& bound) {
  EXPECT_EQ(r.dwSize, 32u);
  EXPECT_EQ(r.iType, 1u);
  EXPECT_EQ(r.nCount, count);
  EXPECT_EQ(r.nRgnSize, 16 * count);
  EXPECT_EQ(r.bound, bound);
}

// The count must fit the slot, or the start would lie beyond the end. A slot that is exactly full
// leaves an empty range, which passes.
template <size_t N>
bool TailIsZero(const std::array<uint8_t, N>& slot, uint32_t count) {
  return std::all_of(slot.begin() + 32 + 16 * count, slot.end(), [](uint8_t b) { return b == 0; });
}

// The separators are read into characters and not checked. The loop stops at the first group that
// does not parse, normally the end of the text, so a typing slip shortens the list and the
// comparison with the record fails.
std::vector<Rect> Parse(const char* listed) {
  std::vector<Rect> rects;
  std::istringstream in(listed);
  Rect r;
  char c1, c2, c3;
  while (in >> r.left >> c1 >> r.top >> c2 >> r.right >> c3 >> r.bottom) rects.push_back(r);
  return rects;
}

TEST_F(CatalogueTest, RecordsHoldTheListedRectanglesInOrder) {
  for (int i = 0; i < 14; ++i) EXPECT_EQ(Sprite(i).rects, Parse(kListedShapes[i])) << "shape " << i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Cap(i).rects, Parse(kListedCaps[i])) << "cap " << i;
}

TEST_F(CatalogueTest, SpriteHeadersPixelsAndBanding) {
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const ReadBack r = Sprite(i);
    const SpriteRow& row = kSprites[i];
    ExpectCommonHeader(r, row.count, row.bound);
    // The set size gives distinct pixels and Area below gives the plain sum, so both must reach
    // the same number. Shape 11 has rows of 2, 4, 4 and 2 pixels, 12 in all.
    EXPECT_EQ(Cover(r.rects).size(), row.pixels);
    EXPECT_EQ(SharedPixel(r.rects), "");
    EXPECT_EQ(Area(r.rects), row.pixels);
    EXPECT_EQ(BandFault(r.rects), "");
    EXPECT_TRUE(TailIsZero(aShapeData[i], row.count));
    EXPECT_EQ(taro::RecordBytes(aShapeData[i].data()), 32 + 16 * row.count);
  }
  // Worked sizes independent of the table of counts: 32 + 16 x 20 and 32 + 16 x 42.
  EXPECT_EQ(taro::RecordBytes(aShapeData[0].data()), 352u);
  EXPECT_EQ(taro::RecordBytes(aShapeData[13].data()), 704u);
}

TEST_F(CatalogueTest, BoundsAreTightButForTheTallerOnes) {
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const ReadBack r = Sprite(i);
    Rect tight = TightBox(r.rects);
    // These four records state a top of 0 although their first ink lies lower, at row 15 in shape
    // 6 for example. Only the top is relaxed; the other three sides must still be tight.
    const bool taller = i == 6 || i == 7 || i == 9 || i == 11;
    if (taller) {
      EXPECT_GT(tight.top, 0);
      tight.top = 0;
    }
    EXPECT_EQ(r.bound, tight);
  }
  EXPECT_EQ(Sprite(6).rects.front().top, 15);
  EXPECT_EQ(Sprite(7).rects.front().top, 16);
  EXPECT_EQ(Sprite(9).rects.front().top, 15);
  EXPECT_EQ(Sprite(11).rects.front().top, 1);
}

TEST_F(CatalogueTest, FigureShapesShareFeetAndFloor) {
  const Rect feet[] = {{2, 30, 7, 31}, {8, 30, 12, 31}, {2, 31, 12, 32}};
  // Tops of the ink, not of the stated bound: shape 6 gives 15 here while its header says 0.
  const int32_t tops[11] = {0, 0, 0, 3, 7, 13, 15, 16, 16, 15, 10};
  for (int i = 0; i <= 10; ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const ReadBack r = Sprite(i);
    EXPECT_TRUE(Covers(r.rects, 2, 31));
    // The foot rectangles are searched for rather than taken from the end of the list, because in
    // shapes 5 and 6 another rectangle of row 30 stands between them.
    for (const Rect& f : feet)
      EXPECT_NE(std::find(r.rects.begin(), r.rects.end(), f), r.rects.end());
    const Rect box = TightBox(r.rects);
    EXPECT_EQ(box.top, tops[i]);
    EXPECT_EQ(box.bottom, 32);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 33);
  }
  // Only the arches 6 to 9 reach column 32, one beyond the 32-pixel window.
  for (int i = 0; i <= 10; ++i)
    EXPECT_EQ(TightBox(Sprite(i).rects).right == 33, i >= 6 && i <= 9) << "shape " << i;
}

// The bounds of the caps do include this pixel, so the rectangles must be asked: their first row
// begins only at column 7 or 8, where the end window stops.
TEST_F(CatalogueTest, TopLeftPixelIsOutsideEveryShape) {
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(Covers(Sprite(i).rects, 0, 0)) << "shape " << i;
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Covers(Cap(i).rects, 0, 0)) << "cap " << i;
}

TEST_F(CatalogueTest, StartPanelHoldsShapeFiveMovedAndTheBase) {
  const std::vector<Rect> five = Sprite(5).rects, panel = Sprite(13).rects;
  for (size_t i = 0; i < five.size(); ++i) {
    const Rect& f = five[i];
    // The panel begins with the 32 rectangles of shape 5 in the same order, 10 right and 11 up:
    // 23,13,29,14 becomes 33,2,39,3. The other 10 of its 42 form the base.
    EXPECT_EQ(panel[i], (Rect{f.left + 10, f.top - 11, f.right + 10, f.bottom - 11})) << i;
  }
  // The moved figure ends with row 20 and the base starts at row 21, so splitting there also shows
  // that no base rectangle adds a pixel to the figure.
  PixelSet moved, upper;
  for (auto [x, y] : Cover(five)) moved.insert({x + 10, y - 11});
  for (const Pixel& p : Cover(panel))
    if (p.second < 21) upper.insert(p);
  EXPECT_EQ(upper, moved);

  // The base: two blocks with their corners cut; the wide one split into three tiles.
  PixelSet base;
  for (const Pixel& p : Cover(panel))
    if (p.second >= 21) base.insert(p);
  PixelSet want;
  // Unlike a Rect, l and r are both inclusive, as are rows 21 and 36.
  auto block = [&](int32_t l, int32_t r) {
    for (int32_t y = 21; y <= 36; ++y)
      for (int32_t x = l; x <= r; ++x)
        if (!((x == l || x == r) && (y == 21 || y == 36))) want.insert({x, y});
  };
  block(2, 47);
  block(60, 75);
  // The tiles meet at columns 17 and 32, where the top and bottom rows each have a one-pixel
  // notch; the rows between run through unbroken.
  for (int32_t x : {17, 32})
    for (int32_t y : {21, 36}) want.erase({x, y});
  EXPECT_EQ(base, want);
}

TEST_F(CatalogueTest, ButtonAndDotAreSquaresLessTheirCorners) {
  // Both limits are inclusive: 1 to 16 gives 16 x 16 - 4 = 252 pixels, and 1 to 4 gives 12,
  // matching the sprite table.
  auto squareLessCorners = [](int32_t lo, int32_t hi) {
    PixelSet s;
    for (int32_t y = lo; y <= hi; ++y)
      for (int32_t x = lo; x <= hi; ++x)
        if (!((x == lo || x == hi) && (y == lo || y == hi))) s.insert({x, y});
    return s;
  };
  EXPECT_EQ(Cover(Sprite(12).rects), squareLessCorners(1, 16));
  EXPECT_EQ(Cover(Sprite(11).rects), squareLessCorners(1, 4));
}

TEST_F(CatalogueTest, CapHeadersAndBanding) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("cap " + std::to_string(i));
    const ReadBack r = Cap(i);
    ExpectCommonHeader(r, kCaps[i].count, kCaps[i].bound);
    EXPECT_EQ(TightBox(r.rects), kCaps[i].bound);
    EXPECT_EQ(BandFault(r.rects), "");
    EXPECT_EQ(SharedPixel(r.rects), "");
    EXPECT_TRUE(TailIsZero(aCapData[i], kCaps[i].count));
  }
  // The slot after the four caps stays empty, and an empty slot has a length of 0, not that of a
  // bare header.
  EXPECT_EQ(aCapData[4], taro::CapSlot{});
  EXPECT_EQ(taro::RecordBytes(aCapData[4].data()), 0u);
}

TEST_F(CatalogueTest, CapsCoverTheirEndPicturesAndMirrorEachOther) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("cap " + std::to_string(i));
    const int32_t w = kCaps[i].width;
    // Cutting at the window's width and 18 rows leaves just the part that the end picture
    // describes.
    const PixelSet within = Cover(Cap(i).rects, w, 18);
    PixelSet opaque;
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (EndOpaque(i, x, y, w)) opaque.insert({x, y});
    EXPECT_EQ(within, opaque);
    // Beyond the end window the record fills everything out to its bound.
    const Rect& b = kCaps[i].bound;
    // For cap 0 both sides are 121 x 270 - 8 x 18 = 32526. Subtracting the set size from the
    // summed area is exact only because the rectangles do not overlap.
    EXPECT_EQ(Area(Cap(i).rects) - within.size(),
              size_t(b.right - b.left) * size_t(b.bottom - b.top) - size_t(w) * 18);
  }
}

TEST_F(CatalogueTest, RefillingWritesTheSameBytes) {
  // These are copies of the tables as the fixture filled them, so the second fill runs over used
  // slots and must not depend on their being zero.
  const auto shapes = aShapeData;
  const auto caps = aCapData;
  taro::BuildShapeTable();
  taro::BuildCapTable();
  EXPECT_EQ(aShapeData, shapes);
  EXPECT_EQ(aCapData, caps);
}

TEST(RegionRecord, WriteRecordLaysOutLittleEndianFieldsAndClearsTheRest) {
  taro::RegionSlot<3> slot;
  // A nonzero pattern makes any byte the writer leaves untouched visible.
  slot.fill(0xAB);
  const Rect rects[] = {{-1, 2, 0x01020304, 5}};
  taro::WriteRecord(slot.data(), slot.size(), {-1, 2, 0x01020304, 5}, rects, 1);
  // The bound equals the only rectangle, so the last 16 bytes here serve for both. The -1 is
  // stored as four 0xFF bytes, and 0x01020304 with its lowest byte first.
  const uint8_t header[32] = {32, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0,
                              0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 4, 3, 2, 1, 5, 0, 0, 0};
  EXPECT_EQ(std::memcmp(slot.data(), header, 32), 0);
  EXPECT_EQ(std::memcmp(slot.data() + 32, header + 16, 16), 0);
  EXPECT_TRUE(std::all_of(slot.begin() + 48, slot.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(taro::RecordBytes(slot.data()), 48u);
}

}  // namespace
