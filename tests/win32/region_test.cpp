// The outlines the game builds from its region records, as the window system takes them:
// the GDI region a window gets holds exactly the pixels of the record's rectangle union.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balloon/balloon.h"
#include "platform/api.h"
#include "platform/rect_region.h"
#include "platform/window.h"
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

// Applies the record's outline to a window and compares the window's GDI region with the
// rectangle union pixel by pixel, from -6 to 38 in both axes.
void ExpectWindowTakesTheUnion(const std::vector<uint8_t>& rec) {
  const auto reference = plat::RectRegion::FromRecord(&kIdentity, ByteCount(rec), rec.data());
  ASSERT_TRUE(reference.has_value());
  static constexpr plat::WindowDesign kSprite{.name = "outlined", .left = 1500, .top = 1500,
                                              .width = 480, .height = 480};
  plat::Form<> form(kSprite);
  plat::RegionHandle region = plat::ExtCreateRegion(&kIdentity, ByteCount(rec), rec.data());
  ASSERT_NE(region, nullptr);
  ASSERT_NE(plat::SetWindowRgn(form->hWnd(), region, true), 0);
  HRGN applied = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(win32test::HwndOf(*form), applied), ERROR);
  int inside = 0;
  for (int32_t y = -6; y <= 38; ++y) {
    for (int32_t x = -6; x <= 38; ++x) {
      const bool expected = reference->Contains(x, y);
      ASSERT_EQ(PtInRegion(applied, x, y) != FALSE, expected) << "pixel " << x << ", " << y;
      inside += expected;
    }
  }
  DeleteObject(applied);
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, 45 * 45);
}

class RegionTest : public win32test::BackendTest {};

TEST_F(RegionTest, HandBuiltOutlinesCutTheWindowToTheirRectangleUnion) {
  // A small figure: head, body, legs; rows of one pixel and overlapping rectangles.
  ExpectWindowTakesTheUnion(Record({10, 2, 22, 32}, {{14, 2, 18, 3}, {13, 3, 19, 7}, {15, 7, 17, 20},
                                             {10, 10, 22, 11}, {12, 20, 15, 32}, {17, 20, 20, 32},
                                             {14, 18, 18, 22}},
                           4));
  // A bound that reaches higher and wider than the rectangles takes no part in the outline,
  // and a rectangle may run past the 32-pixel window.
  ExpectWindowTakesTheUnion(Record({0, -5, 40, 32}, {{7, 0, 10, 1}, {6, 1, 11, 3}, {30, 25, 33, 32}}));
  // Rectangles in no band order, one of them empty.
  ExpectWindowTakesTheUnion(Record({0, 0, 32, 32}, {{20, 20, 30, 30}, {0, 0, 5, 5}, {8, 8, 8, 12}}));
}

TEST_F(RegionTest, EveryShapeOfTheGameCutsTheWindowToItsRectangleUnion) {
  taro::BuildShapeTable();
  for (size_t i = 0; i < taro::aShapeData.size(); ++i) {
    SCOPED_TRACE("shape " + std::to_string(i));
    const auto& slot = taro::aShapeData[i];
    ExpectWindowTakesTheUnion(std::vector<uint8_t>(slot.begin(), slot.end()));
  }
  taro::BuildCapTable();
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("cap " + std::to_string(i));
    const auto& slot = taro::aCapData[i];
    ExpectWindowTakesTheUnion(std::vector<uint8_t>(slot.begin(), slot.end()));
  }
}

// Windows refuses a byte count that stops short of the record; wine reads past it. The
// front end refuses it for both.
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
