// What a move of one of our windows brings into view: the pixels the screen's edges or the
// shown windows above it hid at its old place and that show at its new one.
#include <string>

#include "stacking_fixture.h"

namespace plat::qt::x11::stacking {
namespace {

// Ids: 2 the desktop, 3 another program's window, 5 a dock along the bottom, 10 a sprite.
constexpr uint32_t kDesktop = 2, kWindow = 3, kDock = 5, kSprite = 10;
constexpr Rect kDockBox{0, kScreenH - 30, kScreenW, 30};

struct Move {
  std::string name;
  Rect from, to;
  bool reveals;
};

class Reveals : public StackingFixture, public ::testing::WithParamInterface<Move> {
 protected:
  // Bottom first: the desktop, a window under the sprite, the sprite, the dock over it.
  void SetUp() override {
    order_.Reset({{kDesktop, 0, 0, kScreenW, kScreenH, true},
                  {kWindow, 300, 200, 100, 100, true},
                  {kSprite, 0, 0, 20, 20, true},
                  {kDock, kDockBox.x, kDockBox.y, kDockBox.w, kDockBox.h, true}});
  }
};

TEST_P(Reveals, WhatWasHiddenAndNowShows) {
  const Move& m = GetParam();
  EXPECT_EQ(order_.MoveReveals(kSprite, m.from, m.to), m.reveals);
}

// The dock's top is the floor line at kScreenH - 30.
constexpr int kFloor = kScreenH - 30;
INSTANTIATE_TEST_SUITE_P(
    Moves, Reveals,
    ::testing::Values(
        Move{"RisesARowOutFromUnderTheDock", {100, kFloor - 5, 20, 20}, {100, kFloor - 6, 20, 20}, true},
        Move{"RisesItsFirstRowOutOfTheDock", {100, kFloor, 20, 20}, {100, kFloor - 1, 20, 20}, true},
        Move{"RisesWhollyUnderTheDock", {100, kFloor + 2, 20, 20}, {100, kFloor + 1, 20, 20}, false},
        Move{"SinksIntoTheDock", {100, kFloor - 6, 20, 20}, {100, kFloor - 5, 20, 20}, false},
        Move{"LeavesTheDockWhole", {100, kFloor - 19, 20, 20}, {100, kFloor - 20, 20, 20}, true},
        Move{"InTheOpen", {100, 100, 20, 20}, {110, 90, 20, 20}, false},
        Move{"OverAWindowBelowIt", {290, 190, 20, 20}, {320, 220, 20, 20}, false},
        Move{"InFromAboveTheScreen", {100, -10, 20, 20}, {100, -5, 20, 20}, true},
        Move{"FurtherOffTheScreen", {100, -5, 20, 20}, {100, -10, 20, 20}, false},
        Move{"InFromTheRightEdge", {kScreenW - 10, 100, 20, 20}, {kScreenW - 15, 100, 20, 20}, true},
        Move{"WhollyOffTheScreen", {100, -40, 20, 20}, {100, -30, 20, 20}, false},
        Move{"SidewaysUnderTheDock", {100, kFloor - 5, 20, 20}, {130, kFloor - 5, 20, 20}, false},
        Move{"AJumpFromUnderTheDockToTheOpen", {100, kFloor + 5, 20, 20}, {400, 100, 20, 20}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(StackingFixture, NothingRevealedOfAHiddenWindowNorUnderAHiddenDock) {
  order_.Reset({{kSprite, 100, 570, 20, 20, false}, {kDock, kDockBox.x, kDockBox.y, kDockBox.w, kDockBox.h, true}});
  EXPECT_FALSE(order_.MoveReveals(kSprite, {100, 570, 20, 20}, {100, 560, 20, 20}));
  order_.Reset({{kSprite, 100, 570, 20, 20, true}, {kDock, kDockBox.x, kDockBox.y, kDockBox.w, kDockBox.h, false}});
  EXPECT_FALSE(order_.MoveReveals(kSprite, {100, 570, 20, 20}, {100, 560, 20, 20}));
  EXPECT_FALSE(order_.MoveReveals(99, {100, 570, 20, 20}, {100, 560, 20, 20}));  // not in the order
}

TEST_F(StackingFixture, AFramedWindowByTheWindowsAboveItsFrame) {
  frames_[kSprite] = 40;
  order_.Reset({{40, 100, 570, 20, 20, true}, {kDock, kDockBox.x, kDockBox.y, kDockBox.w, kDockBox.h, true}});
  EXPECT_TRUE(order_.MoveReveals(kSprite, {100, 575, 20, 20}, {100, 560, 20, 20}));
  order_.Reset({{kDock, kDockBox.x, kDockBox.y, kDockBox.w, kDockBox.h, true}, {40, 100, 570, 20, 20, true}});
  EXPECT_FALSE(order_.MoveReveals(kSprite, {100, 575, 20, 20}, {100, 560, 20, 20}));  // above the dock
}

}  // namespace
}  // namespace plat::qt::x11::stacking
