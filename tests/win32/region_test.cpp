// GDI regions made from the game's region records must answer the bomb test exactly as
// the rectangle-union regions of the other backends do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balloon/balloon.h"
#include "platform/api.h"
#include "platform/rect_region.h"
#include "shaping/shapes.h"
#include "tests/win32/backend_fixture.h"

namespace {

using plat::Rect;

constexpr plat::XForm kIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

void Put32(std::vector<uint8_t>& out, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

// A record in RGNDATA layout, with room left zero after the rectangles as the slots have.
std::vector<uint8_t> Record(const Rect& bound, const std::vector<Rect>& rects, size_t room = 0) {
  std::vector<uint8_t> out(32 + 16 * (rects.size() + room), 0);
  Put32(out, 0, 32);
  Put32(out, 4, 1);
  Put32(out, 8, int32_t(rects.size()));
  Put32(out, 12, int32_t(16 * rects.size()));
  const int32_t b[4] = {bound.left, bound.top, bound.right, bound.bottom};
  for (int i = 0; i < 4; ++i) Put32(out, 16 + 4 * size_t(i), b[i]);
  for (size_t r = 0; r < rects.size(); ++r) {
    const int32_t v[4] = {rects[r].left, rects[r].top, rects[r].right, rects[r].bottom};
    for (int i = 0; i < 4; ++i) Put32(out, 32 + 16 * r + 4 * size_t(i), v[i]);
  }
  return out;
}

uint32_t ByteCount(const std::vector<uint8_t>& rec) {
  return plat::ReadLE32(rec.data()) + plat::ReadLE32(rec.data() + 12);
}

// Every 4 x 4 bomb rectangle from -6 to 38 in both axes, against both kinds of region.
void ExpectSameAnswers(const std::vector<uint8_t>& rec) {
  const auto reference = plat::RectRegion::FromRecord(&kIdentity, ByteCount(rec), rec.data());
  ASSERT_TRUE(reference.has_value());
  plat::RegionHandle native = plat::ExtCreateRegion(&kIdentity, ByteCount(rec), rec.data());
  ASSERT_NE(native, nullptr);
  int hits = 0;
  for (int32_t y = -6; y <= 38; ++y) {
    for (int32_t x = -6; x <= 38; ++x) {
      const Rect bomb{x, y, x + 4, y + 4};
      const bool expected = reference->Intersects(bomb);
      ASSERT_EQ(plat::RectInRegion(native, &bomb), expected) << "bomb at " << x << ", " << y;
      hits += expected;
    }
  }
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, 45 * 45);
  EXPECT_TRUE(plat::DeleteObject(native));
}

class RegionTest : public win32test::BackendTest {};

TEST_F(RegionTest, HandBuiltOutlinesAnswerAsRectangleUnions) {
  // A small figure: head, body, legs; rows of one pixel and overlapping rectangles.
  ExpectSameAnswers(Record({10, 2, 22, 32}, {{14, 2, 18, 3}, {13, 3, 19, 7}, {15, 7, 17, 20},
                                             {10, 10, 22, 11}, {12, 20, 15, 32}, {17, 20, 20, 32},
                                             {14, 18, 18, 22}},
                           4));
  // A bound that reaches higher and wider than the rectangles takes no part in the outline,
  // and a rectangle may run past the 32-pixel window.
  ExpectSameAnswers(Record({0, -5, 40, 32}, {{7, 0, 10, 1}, {6, 1, 11, 3}, {30, 25, 33, 32}}));
  // Rectangles in no band order, one of them empty.
  ExpectSameAnswers(Record({0, 0, 32, 32}, {{20, 20, 30, 30}, {0, 0, 5, 5}, {8, 8, 8, 12}}));
}

TEST_F(RegionTest, EveryShapeOfTheGameAnswersAsARectangleUnion) {
  taro::BuildShapeTable();
  for (size_t i = 0; i < taro::aShapeData.size(); ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const auto& slot = taro::aShapeData[i];
    ExpectSameAnswers(std::vector<uint8_t>(slot.begin(), slot.end()));
  }
  taro::BuildCapTable();
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("cap " + std::to_string(i));
    const auto& slot = taro::aCapData[i];
    ExpectSameAnswers(std::vector<uint8_t>(slot.begin(), slot.end()));
  }
}

TEST_F(RegionTest, MalformedRecordsMakeNoRegion) {
  const std::vector<uint8_t> empty(432, 0);  // an unused cap slot: its byte count is 0
  const std::vector<uint8_t> rec = Record({0, 0, 8, 8}, {{0, 0, 4, 4}, {4, 4, 8, 8}});
  const struct {
    const std::vector<uint8_t>& record;
    uint32_t bytes;
  } cases[] = {{empty, ByteCount(empty)}, {rec, ByteCount(rec) - 16}, {rec, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(plat::ExtCreateRegion(&kIdentity, c.bytes, c.record.data()), nullptr) << c.bytes;
    EXPECT_FALSE(plat::RectRegion::FromRecord(&kIdentity, c.bytes, c.record.data())) << c.bytes;
  }
}

}  // namespace
