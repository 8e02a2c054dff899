// The rules read from the mirrored order: sprites kept in the band under the docks, what
// covers a sprite, and our own restacks known before the server reports them.
#include <string>

#include "stacking_fixture.h"

namespace plat::qt::x11::stacking {
namespace {

// Ids: 2 the desktop, 3 and 6 other programs' windows, 5 a dock, 10.. our sprites.
constexpr uint32_t kDesktop = 2, kWindow = 3, kDock = 5, kOtherWindow = 6;
constexpr uint32_t kA = 10, kB = 11, kC = 12;

class Band : public StackingFixture {
 protected:
  Band() {
    ours_ = sprites_ = {kA, kB, kC};
    keptAbove_ = {kDock};
  }
};

TEST_F(Band, SpritesAboveTheDockGoBackUnderItInTheirOrder) {
  Start({kDesktop, kA, kWindow, kDock, kB, kOtherWindow, kC});
  const std::vector<Restack> sent = order_.KeepSpritesInBand();
  EXPECT_EQ(sent, (std::vector<Restack>{{kB, kDock}, {kC, kDock}}));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kDesktop, kA, kWindow, kB, kC, kDock, kOtherWindow}));
  EXPECT_TRUE(order_.KeepSpritesInBand().empty());  // the mirror knew the restacks at once
}

TEST_F(Band, NothingSentWhenInPlace) {
  Start({kDesktop, kA, kWindow, kB, kDock, kOtherWindow});
  order_.Follow(Configured{.window = kOtherWindow, .aboveSibling = kDock});
  ASSERT_TRUE(order_.BandCheckDue());
  EXPECT_TRUE(order_.KeepSpritesInBand().empty());
  EXPECT_FALSE(order_.BandCheckDue());
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kDesktop, kA, kWindow, kB, kDock, kOtherWindow}));
}

TEST_F(Band, OrdinaryWindowsAndHiddenSpritesAboveTheDockLeftAlone) {
  ours_.insert(7);  // ours, but no sprite: a dialog
  Start({kDesktop, kDock, kWindow, kA, 7});
  order_.Follow(Unmapped{kA});
  EXPECT_TRUE(order_.KeepSpritesInBand().empty());
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kDesktop, kDock, kWindow, kA, 7}));
}

TEST_F(Band, TheLowestShownKeptAboveWindowBoundsIt) {
  keptAbove_ = {kDock, 8, 9};
  Start({kDesktop, 9, kA, kDock, kB, 8, kC});
  order_.Follow(Unmapped{9});  // a hidden dock bounds nothing
  EXPECT_EQ(order_.LowestKeptAbove(), kDock);
  EXPECT_EQ(order_.KeepSpritesInBand(), (std::vector<Restack>{{kB, kDock}, {kC, kDock}}));
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kDesktop, 9, kA, kB, kC, kDock, 8}));
}

TEST_F(Band, NoKeptAboveWindowNoBand) {
  keptAbove_ = {};
  Start({kDesktop, kWindow, kA});
  EXPECT_EQ(order_.LowestKeptAbove(), 0u);
  EXPECT_TRUE(order_.KeepSpritesInBand().empty());
  EXPECT_FALSE(order_.Covered(kA));
}

TEST_F(Band, OffWithoutASpritePredicate) {
  order_.Watch([this](uint32_t w) { return ours_.contains(w); }, nullptr);
  Start({kDesktop, kDock, kA});
  EXPECT_TRUE(order_.KeepSpritesInBand().empty());
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kDesktop, kDock, kA}));
}

// A dock that the window manager raises over the sprites relative to its own windows only:
// the events say so, and the band check after them sends nothing more.
TEST_F(Band, FollowsADockRestackedByTheWindowManager) {
  Start({kDesktop, kWindow, kA, kB, kDock});
  order_.Follow(Configured{.window = kDock, .aboveSibling = kWindow});
  EXPECT_EQ(order_.KeepSpritesInBand(), (std::vector<Restack>{{kA, kDock}, {kB, kDock}}));
  order_.Follow(Configured{.window = kA, .aboveSibling = kWindow});
  order_.Follow(Configured{.window = kB, .aboveSibling = kA});
  EXPECT_FALSE(order_.BandCheckDue());  // the echoes of our own restacks
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{kDesktop, kWindow, kA, kB, kDock}));
}

class Cover : public Band {};

TEST_F(Cover, AnotherProgramsWindowAboveCovers) {
  Start({kDesktop, kA, kWindow, kDock});
  EXPECT_TRUE(order_.Covered(kA));
  order_.Follow(Configured{.window = kWindow, .aboveSibling = 0, .x = 10, .y = 10, .width = 100, .height = 40});
  EXPECT_FALSE(order_.Covered(kA));
}

TEST_F(Cover, OursAndHiddenWindowsAboveDoNotCover) {
  ours_.insert(7);
  Start({kDesktop, kA, 7, kB, kWindow, kDock});
  order_.Follow(Unmapped{kWindow});
  EXPECT_FALSE(order_.Covered(kA));
}

TEST_F(Cover, WhatLiesAboveTheBandDoesNotCover) {
  Start({kDesktop, kA, kDock, kWindow});
  EXPECT_FALSE(order_.Covered(kA));
}

TEST_F(Cover, OutOfItsBandIsCovered) {
  Start({kDesktop, kDock, kA});
  EXPECT_TRUE(order_.Covered(kA));
}

TEST_F(Cover, UnknownWindowIsNotCovered) {
  Start({kDesktop, kWindow});
  EXPECT_FALSE(order_.Covered(kA));
}

// A managed sprite is stacked by its frame: the frame's place decides.
TEST_F(Cover, AFramedSpriteByItsFrame) {
  frames_[kA] = 20;
  Start({kDesktop, 20, kWindow, kDock});
  ASSERT_NE(order_.Holding(kA), nullptr);
  EXPECT_EQ(order_.Holding(kA)->id, 20u);
  EXPECT_TRUE(order_.Covered(kA));
  order_.Follow(Configured{.window = 20, .aboveSibling = kWindow});
  EXPECT_FALSE(order_.Covered(kA));
  frames_.clear();
  EXPECT_EQ(order_.Holding(kA), nullptr);
}

struct Box {
  std::string name;
  int x, y, w, h;
  bool covers;
};

class CoverByBox : public Band, public ::testing::WithParamInterface<Box> {};

TEST_P(CoverByBox, OnlyWindowsOnTheScreenCover) {
  Start({kDesktop, kA, kDock});
  const Box& b = GetParam();
  order_.Follow(Created{.window = kWindow, .x = b.x, .y = b.y, .width = b.w, .height = b.h});
  order_.Follow(Mapped{kWindow});
  order_.Follow(Configured{.window = kWindow, .aboveSibling = kA, .x = b.x, .y = b.y, .width = b.w, .height = b.h});
  EXPECT_EQ(order_.Covered(kA), b.covers);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CoverByBox,
    ::testing::Values(Box{"OnScreen", 100, 100, 50, 50, true},
                      Box{"LeftOfIt", -50, 100, 50, 50, false},
                      Box{"OnePixelInFromTheLeft", -49, 100, 50, 50, true},
                      Box{"RightOfIt", kScreenW, 100, 50, 50, false},
                      Box{"OnePixelInFromTheRight", kScreenW - 1, 100, 50, 50, true},
                      Box{"AboveIt", 100, -50, 50, 50, false},
                      Box{"BelowIt", 100, kScreenH, 50, 50, false},
                      Box{"OnePixelInFromBelow", 100, kScreenH - 1, 50, 50, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(StackingFixture, OwnRestacksKnownAtOnce) {
  Start({2, 3, 4, 5});
  order_.Restacked(5, 3);  // directly under its sibling
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{2, 5, 3, 4}));
  order_.Restacked(2, 0);  // no sibling: on top
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{5, 3, 4, 2}));
  order_.Restacked(3, 9);  // a sibling the mirror does not know: on top
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{5, 4, 2, 3}));
  order_.Restacked(9, 5);  // a window the mirror does not know: nothing
  EXPECT_EQ(Ids(), (std::vector<uint32_t>{5, 4, 2, 3}));
  EXPECT_EQ(order_.Epoch(), 0u);
  EXPECT_FALSE(order_.BandCheckDue());
}

// A raise refused or done is not sent again over the same order: the fingerprint holds
// while nothing changed, and moves on at any change a raise might answer.
TEST_F(Band, FingerprintMovesOnWithEveryChangeOfTheOrder) {
  Start({kDesktop, kWindow, kA, kDock});
  const uint64_t before = order_.Fingerprint();
  EXPECT_EQ(order_.Fingerprint(), before);
  order_.Follow(Configured{.window = kWindow, .aboveSibling = kDesktop, .x = 10, .y = 10, .width = 100, .height = 40});
  EXPECT_EQ(order_.Fingerprint(), before) << "the same place reported again";

  const struct {
    const char* what;
    StackEvent event;
  } changes[] = {
      {"raised over the sprite", Configured{.window = kWindow, .aboveSibling = kA, .x = 10, .y = 10, .width = 100, .height = 40}},
      {"moved", Configured{.window = kWindow, .aboveSibling = kDesktop, .x = 11, .y = 10, .width = 100, .height = 40}},
      {"resized", Configured{.window = kWindow, .aboveSibling = kDesktop, .x = 10, .y = 10, .width = 100, .height = 41}},
      {"hidden", Unmapped{kWindow}},
      {"a new window", Created{.window = 20, .x = 0, .y = 0, .width = 5, .height = 5}},
  };
  for (const auto& c : changes) {
    Start({kDesktop, kWindow, kA, kDock});
    order_.Follow(c.event);
    EXPECT_NE(order_.Fingerprint(), before) << c.what;
  }
  Start({kDesktop, kWindow, kA, kDock});
  keptAbove_ = {kWindow};
  order_.KeptAboveChanged();
  EXPECT_NE(order_.Fingerprint(), before) << "another window kept above";
}

}  // namespace
}  // namespace plat::qt::x11::stacking
