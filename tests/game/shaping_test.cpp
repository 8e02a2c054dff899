// Sizing and clipping windows to the shape records, on the in-memory backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balloon/balloon.h"
#include "tests/support/headless_fixture.h"
#include "platform/hooks.h"
#include "tests/game/region_record_reader.h"
#include "shaping/shapes.h"

namespace {

using plat::Rect;
using plat::headless::ProcessEnded;

// Installed for its lifetime: notes each region call the game makes, and can make the
// Nth region creation fail.
class RegionCallLog final : public plat::Hooks {
 public:
  explicit RegionCallLog(plat::headless::HeadlessBackend&) {}

  // Each attempt is logged before its outcome is decided, so a creation made to fail still appears
  // in calls.
  bool CreatingRegion(uint32_t byteCount, const plat::XForm* xform) override {
    calls.push_back("create " + std::to_string(byteCount));
    // Once false, identity stays false, and a null transform also clears it, so a single check
    // after several creations covers them all.
    identity = identity && xform && xform->eM11 == 1.0f && xform->eM12 == 0.0f &&
               xform->eM21 == 0.0f && xform->eM22 == 1.0f && xform->eDx == 0.0f &&
               xform->eDy == 0.0f;
    // The count is raised before the comparison, so failCreate counts from 1, and its default of 0
    // never matches.
    return ++creates != failCreate;
  }
  void ApplyingRegion(bool redraw) override { calls.push_back(redraw ? "apply redraw" : "apply"); }
  void DeletingRegion() override { calls.push_back("delete"); }

  std::vector<std::string> calls;
  bool identity = true;
  int creates = 0, failCreate = 0;

 private:
  // Declared last, so it is constructed after the fields the callbacks write to and destroyed
  // before them.
  plat::HookScope scope_{*this};
};

class ShapingTest : public HeadlessTest {
 protected:
  ShapingTest() {
    taro::BuildShapeTable();
    taro::BuildCapTable();
  }
  // The tables are globals, so they are emptied here to keep one test's records from reaching the
  // next.
  ~ShapingTest() override {
    taro::aShapeData = {};
    taro::aCapData = {};
  }

  // The rectangles come back as recorded, not cut to a window; tests that need the visible part
  // pass them through Cover.
  static std::vector<Rect> SpriteRects(int shape) {
    return ReadRecord(taro::aShapeData[shape].data(), taro::kSpriteSlotRects).rects;
  }
  static std::vector<Rect> CapRects(int cap) {
    return ReadRecord(taro::aCapData[cap].data(), taro::kCapSlotRects).rects;
  }

  // The pixels of the window, and one pixel beyond each edge, that a press would reach.
  PixelSet Reachable(plat::Window& w) const {
    const plat::PixelGeometry g = w.Pixels();
    PixelSet s;
    // Both loops run from -1 up to and including the size, so a 32 x 32 window is probed at 34 x
    // 34 places. A hit beyond an edge enters the set as -1 or 32 and makes the comparison with
    // Cover fail.
    for (int32_t y = -1; y <= g.height; ++y)
      for (int32_t x = -1; x <= g.width; ++x)
        if (hb.HitTest(g.x + x, g.y + y) == hb.State(w)) s.insert({x, y});
    return s;
  }

  plat::Form<> form{kSprite};  // 32 x 32 pixels at 100, 200
};

TEST_F(ShapingTest, SizeForShapeGivesEachShapeItsWindowSize) {
  struct Case {
    int32_t shape;
    float height, width;
  };
  // Height comes before width, in units of 15 to a pixel here: shape 13 is 585 by 1200, which is
  // 39 pixels high and 80 wide.
  for (const Case& c : {Case{0, 480, 480}, Case{10, 480, 480}, Case{11, 90, 90},
                        Case{12, 270, 270}, Case{13, 585, 1200}}) {
    plat::Form<> f{kDisabled};
    taro::SizeForShape(c.shape, *f);
    EXPECT_EQ(f->Height(), c.height) << "shape " << c.shape;
    EXPECT_EQ(f->Width(), c.width) << "shape " << c.shape;
  }
  // The nearest indexes outside 0 to 13. SizeForShape ignores them without a screen call, whereas
  // ShapeWindow stops the program on them.
  for (int32_t shape : {-1, 14}) {
    plat::Form<> f{kDisabled};
    // Get comes before the count is read, so that any screen calls it causes are not charged to
    // SizeForShape.
    f.Get();
    const uint64_t calls = hb.ScreenCalls();
    taro::SizeForShape(shape, *f);
    EXPECT_EQ(f->Height(), kDisabled.height) << "shape " << shape;
    EXPECT_EQ(f->Width(), kDisabled.width) << "shape " << shape;
    EXPECT_EQ(hb.ScreenCalls(), calls) << "shape " << shape;
  }
}

TEST_F(ShapingTest, SizeForShapeSetsHeightBeforeWidth) {
  plat::Form<> f{kDisabled};  // 20 x 10 pixels
  f.Get();
  hb.logging = true;
  taro::SizeForShape(13, *f);
  // The first line pairs the new height of 39 with the old width of 20; setting the width first
  // would have logged 80 10 instead.
  EXPECT_EQ(hb.log, (std::vector<std::string>{"geometry frmTestDisabled 0 0 20 39",
                                              "geometry frmTestDisabled 0 0 80 39"}));
}

TEST_F(ShapingTest, EveryShapeShowsItsRecordCutToItsWindow) {
  for (int shape = 0; shape < 14; ++shape) {
    SCOPED_TRACE("shape " + std::to_string(shape));
    plat::Form<> f{kSprite};
    taro::SizeForShape(shape, *f);
    f->Show();
    const plat::RegionHandle hit = taro::ShapeWindow(shape, *f);
    const plat::PixelGeometry g = f->Pixels();
    // What can be pressed is the record cut to the window, while the returned region checked below
    // keeps the full record.
    EXPECT_EQ(Reachable(*f), Cover(SpriteRects(shape), g.width, g.height));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hb.Region(hit)->Rects(), SpriteRects(shape));  // the union, whatever the bound
    plat::DeleteObject(hit);
  }
  EXPECT_EQ(hb.LiveRegionCount(), 0u);
}

TEST_F(ShapingTest, ArchesLoseColumn32OnScreenButNotForHitTests) {
  const int32_t rows[] = {15, 19, 22, 25};  // a row of each of shapes 6 to 9 that reaches it
  for (int shape = 6; shape <= 9; ++shape) {
    SCOPED_TRACE("shape " + std::to_string(shape));
    plat::Form<> f{kSprite};
    taro::SizeForShape(shape, *f);
    f->Show();
    const plat::RegionHandle hit = taro::ShapeWindow(shape, *f);
    const int32_t row = rows[shape - 6];
    // Right and bottom edges are exclusive, so this is the single pixel at column 32. The window
    // is 32 pixels wide and ends at column 31.
    const Rect column32{32, row, 33, row + 1};
    EXPECT_TRUE(plat::RectInRegion(hit, &column32));
    const plat::PixelGeometry g = f->Pixels();
    EXPECT_EQ(hb.HitTest(g.x + 31, g.y + row), hb.State(*f));
    EXPECT_EQ(hb.HitTest(g.x + 32, g.y + row), nullptr);
    const plat::headless::Image screen = hb.Render();
    EXPECT_EQ(screen.At(g.x + 31, g.y + row), kSprite.backColor);
    EXPECT_NE(screen.At(g.x + 32, g.y + row), kSprite.backColor);
    plat::DeleteObject(hit);
  }
}

TEST_F(ShapingTest, ShapeWindowClipsThenReturnsASecondRegionOwnedByTheCaller) {
  RegionCallLog relay(hb);
  taro::SizeForShape(0, *form);
  const plat::RegionHandle first = taro::ShapeWindow(0, *form);
  const plat::RegionHandle second = taro::ShapeWindow(0, *form);
  // One call makes a region, applies it to the window, then makes another to return; the log shows
  // that sequence twice.
  EXPECT_EQ(relay.calls, (std::vector<std::string>{"create 352", "apply redraw", "create 352",
                                                   "create 352", "apply redraw", "create 352"}));
  EXPECT_TRUE(relay.identity);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(hb.Region(first)->Rects(), hb.Region(second)->Rects());
  EXPECT_EQ(hb.Region(first)->Rects(), StateOf(*form).region->Rects());
  EXPECT_EQ(StateOf(*form).outlineChanges, 2u);
  EXPECT_EQ(hb.LiveRegionCount(), 2u);  // the window's own regions went to the window system
  EXPECT_TRUE(plat::DeleteObject(first));
  EXPECT_TRUE(plat::DeleteObject(second));

  // Cleared so that the front entry below belongs to shape 13, whose record has a different size
  // from shape 0's.
  relay.calls.clear();
  plat::Form<> panel{kSprite};
  taro::SizeForShape(13, *panel);
  plat::DeleteObject(taro::ShapeWindow(13, *panel));
  EXPECT_EQ(relay.calls.front(), "create 704");
}

TEST_F(ShapingTest, AFailedHitTestRegionIsANullHandleWithoutMessage) {
  RegionCallLog relay(hb);
  // The first creation is the window's own region and succeeds; the second is the one to be
  // returned. Its failure therefore leaves the window clipped and only the result null.
  relay.failCreate = 2;
  EXPECT_EQ(taro::ShapeWindow(5, *form), nullptr);
  EXPECT_TRUE(hb.MessageBoxes().empty());
  EXPECT_EQ(StateOf(*form).region->Rects(), SpriteRects(5));
  const Rect anything{0, 0, 32, 32};
  // A null handle contains nothing, so a caller testing against it simply gets no hit.
  EXPECT_FALSE(plat::RectInRegion(nullptr, &anything));
}

TEST_F(ShapingTest, ShapeCapClipsAnEndToItsRecordCutToTheWindow) {
  // Widths in pixels, multiplied by 15 below: 8 gives 120 and 7 gives 105. The height of 270 is 18
  // pixels.
  const int32_t widths[4] = {8, 7, 7, 8};
  for (int cap = 0; cap < 4; ++cap) {
    SCOPED_TRACE("cap " + std::to_string(cap));
    plat::Form<> f{kSprite};
    f->SetHeight(270);
    f->SetWidth(widths[cap] * 15.0f);
    f->Show();
    taro::ShapeCap(cap, *f);
    EXPECT_EQ(Reachable(*f), Cover(CapRects(cap), widths[cap], 18));
    EXPECT_EQ(StateOf(*f).region->Rects(), CapRects(cap));
  }
  EXPECT_EQ(hb.LiveRegionCount(), 0u);  // nothing handed back
}

enum class Fault { kNone, kCreate, kApply };
struct FailureCase {
  const char* name;
  bool cap;     // ShapeCap, else ShapeWindow
  int32_t index;
  Fault fault;  // injected into the backend
  const char* text;
  size_t regionCalls;  // made before the end: nothing runs after the failure
};
// A failed creation ends after one logged call and a failed apply after two, so ShapeWindow never
// reaches its second creation. Cap slot 4 passes the index check but is empty, so its creation
// fails with no fault injected.
const FailureCase kFailures[] = {
    {"window region", false, 0, Fault::kCreate, "It failed in reading of region data.", 1},
    {"window apply", false, 0, Fault::kApply, "It failed in plastic surgery of a window.", 2},
    {"cap region", true, 0, Fault::kCreate, "リージョンデータの読み込みに失敗しました。", 1},
    {"cap apply", true, 3, Fault::kApply, "ウィンドウの整形に失敗しました。", 2},
    {"empty cap slot", true, 4, Fault::kNone, "リージョンデータの読み込みに失敗しました。", 1},
};

TEST_F(ShapingTest, AFailureShowsItsMessageAndEndsTheProgramAtOnce) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.name);
    plat::Form<> f{kSprite};
    f.Get();
    RegionCallLog relay(hb);
    // Message boxes pile up across the cases, so each case expects exactly one more than before.
    const size_t boxes = hb.MessageBoxes().size();
    if (c.fault == Fault::kCreate) hb.FailNextRegionCreate();
    if (c.fault == Fault::kApply) hb.FailNextApplyRegion();
    // The headless backend reports the end of the program as an exception, which lets the loop go
    // on to the next case.
    try {
      if (c.cap) taro::ShapeCap(c.index, *f); else taro::ShapeWindow(c.index, *f);
      ADD_FAILURE() << "the program went on";
    } catch (const ProcessEnded& e) {
      EXPECT_EQ(e.code, taro::kShapeFailedExit);
    }
    ASSERT_EQ(hb.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(hb.MessageBoxes().back().text, c.text);
    EXPECT_EQ(hb.MessageBoxes().back().caption, plat::kAppTitle);
    EXPECT_EQ(relay.calls.size(), c.regionCalls);
    if (c.index == 4) {
      EXPECT_EQ(relay.calls.front(), "create 0");
    }
    // Holds for the apply failures too: the region that was created must not remain on the window.
    EXPECT_FALSE(StateOf(*f).region.has_value());
  }
}

using ShapingDeathTest = ShapingTest;

TEST_F(ShapingDeathTest, AnIndexOutsideItsTableStopsBeforeAnyRegionIsMade) {
  // Without a backend, making a region or showing a message would crash without the message.
  plat::Window& w = *form;
  struct Call {
    bool cap;
    int32_t index;
    const char* message;
  };
  // The caps accept 0 to 4, counting the empty slot, so 5 is the first index refused; for shapes
  // it is 14.
  for (const Call& c : {Call{false, -1, "shape index -1 is outside"},
                        Call{false, 14, "shape index 14 is outside"},
                        Call{true, -1, "cap index -1 is outside"},
                        Call{true, 5, "cap index 5 is outside"}}) {
    // The statement runs in a child process, so removing the backend there leaves this one's in
    // place for the next case. The cast to void gives both branches of the conditional the same
    // type.
    EXPECT_DEATH((plat::InstallBackend(nullptr),
                  c.cap ? taro::ShapeCap(c.index, w) : void(taro::ShapeWindow(c.index, w))),
                 c.message);
  }
}

}  // namespace
