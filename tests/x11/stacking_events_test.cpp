// How the events of the root's substructure move the mirrored order, and which of them
// count as a change that may leave a sprite under a dock.
#include <string>

#include "stacking_fixture.h"

namespace plat::qt::x11::stacking {
namespace {

// Replays window events through Order::Follow and checks the mirrored order, the boxes and the
// shown state it keeps, and what it reports back. Two tables drive most cases: one compares the
// ids, bottom first, after a list of events, the other checks what a single event counts as. The
// other tests follow boxes, mapping and the remembered set of kept-above windows over several
// steps. The order learns about ours, sprites, frames and sizes through callbacks on the fixture's
// sets, so a test must edit a set before the event that depends on it.
struct OrderCase {
  std::string name;
  std::vector<uint32_t> start;  // bottom first
  std::vector<StackEvent> events;
  std::vector<uint32_t> after;
};

class OrderCases : public StackingFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderCases, FollowsTheServer) {
  Start(GetParam().start);
  for (const StackEvent& e : GetParam().events) order_.Follow(e);
  // Only the final order is compared, so a case with several events says nothing of the steps
  // between.
  EXPECT_EQ(Ids(), GetParam().after);
}

// A restacked window is taken out first and then put in: from 2, 3, 4, 5, window 5 above 2 leaves
// 2, 3, 4 and gives 2, 5, 3, 4. With no sibling it goes to the bottom, with an unknown one to the
// top. The framed client runs 2, 5, 8, then 2, 5, 8, 9, then 2, 5, 9 once 8 has left the root, and
// ends as 2, 9, 5.
INSTANTIATE_TEST_SUITE_P(
    Events, OrderCases,
    ::testing::Values(
        OrderCase{"CreatedOnTop", {2, 3}, {Created{.window = 4}}, {2, 3, 4}},
        OrderCase{"DestroyedGone", {2, 3, 4}, {Destroyed{3}}, {2, 4}},
        OrderCase{"DestroyedUnknownChangesNothing", {2, 3}, {Destroyed{9}}, {2, 3}},
        OrderCase{"ConfiguredDirectlyAboveItsSibling", {2, 3, 4, 5}, {Configured{.window = 5, .aboveSibling = 2}}, {2, 5, 3, 4}},
        OrderCase{"ConfiguredDownAboveItsSibling", {2, 3, 4, 5}, {Configured{.window = 2, .aboveSibling = 4}}, {3, 4, 2, 5}},
        OrderCase{"ConfiguredAboveAnUnknownSiblingOnTop", {2, 3, 4}, {Configured{.window = 2, .aboveSibling = 9}}, {3, 4, 2}},
        OrderCase{"ConfiguredWithoutSiblingAtTheBottom", {2, 3, 4}, {Configured{.window = 4}}, {4, 2, 3}},
        OrderCase{"ConfiguredUnknownWithoutSiblingAddedAtTheBottom", {2, 3}, {Configured{.window = 9}}, {9, 2, 3}},
        OrderCase{"ReparentedAwayGone", {2, 3, 4}, {Reparented{.window = 3, .parent = 7}}, {2, 4}},
        OrderCase{"ReparentedToTheRootOnTop", {2, 3}, {Reparented{.window = 9, .parent = kRoot}}, {2, 3, 9}},
        OrderCase{"CirculatedOnTop", {2, 3, 4}, {Circulated{.window = 2, .onTop = true}}, {3, 4, 2}},
        OrderCase{"CirculatedToTheBottom", {2, 3, 4}, {Circulated{.window = 4, .onTop = false}}, {4, 2, 3}},
        OrderCase{"CirculatedUnknownChangesNothing", {2, 3}, {Circulated{.window = 9, .onTop = true}}, {2, 3}},
        OrderCase{"MapsAndUnmapsKeepThePlace", {2, 3, 4}, {Unmapped{3}, Mapped{3}, Gravitated{.window = 3}}, {2, 3, 4}},
        // A window manager framing a new client: the client leaves the root, its frame
        // comes on top and is then lowered under the dock.
        OrderCase{"AClientFramed",
                  {2, 5},
                  {Created{.window = 8}, Created{.window = 9}, Reparented{.window = 8, .parent = 9},
                   Configured{.window = 9, .aboveSibling = 2}, Mapped{9}},
                  {2, 9, 5}}),
    [](const auto& info) { return info.param.name; });

TEST_F(StackingFixture, BoxesIncludeBordersAndFollowMoves) {
  // A reparent event carries no size, so the order has to ask for it; the answer must be in place
  // before the event is followed.
  sizes_[9] = {30, 20};
  Start({2});
  // The border counts on both sides: 50 + 2 * 2 = 54 wide and 40 + 2 * 2 = 44 high.
  order_.Follow(Created{.window = 4, .x = 5, .y = 6, .width = 50, .height = 40, .border = 2});
  order_.Follow(Reparented{.window = 9, .parent = kRoot, .x = 70, .y = 80});
  EXPECT_EQ(At(4).w, 54);
  EXPECT_EQ(At(4).h, 44);
  EXPECT_EQ(At(9).x, 70);
  EXPECT_EQ(At(9).w, 30);  // the size the caller read, borders included
  EXPECT_EQ(At(9).h, 20);

  order_.Follow(Configured{.window = 4, .x = -3, .y = 500, .width = 10, .height = 12, .border = 1});
  EXPECT_EQ(At(4).x, -3);
  EXPECT_EQ(At(4).y, 500);
  EXPECT_EQ(At(4).w, 12);
  EXPECT_EQ(At(4).h, 14);
  // Only a position comes with this event, so the width of 12 from the configure before it (10 + 2
  // * 1) must stay.
  order_.Follow(Gravitated{.window = 4, .x = 33, .y = 44});
  EXPECT_EQ(At(4).x, 33);
  EXPECT_EQ(At(4).y, 44);
  EXPECT_EQ(At(4).w, 12);
}

TEST_F(StackingFixture, ViewableOnlyOnceMapped) {
  // Start marks its own windows as shown, so the checks are on 4 and 5, which come in through
  // events and begin unmapped.
  Start({2});
  order_.Follow(Created{.window = 4});
  order_.Follow(Reparented{.window = 5, .parent = kRoot});
  EXPECT_FALSE(At(4).viewable);
  EXPECT_FALSE(At(5).viewable);
  order_.Follow(Mapped{4});
  order_.Follow(Configured{.window = 4, .aboveSibling = 0});  // a restack keeps it shown
  EXPECT_TRUE(At(4).viewable);
  order_.Follow(Unmapped{4});
  // The reverse of the restack above: configuring an unmapped window must not make it count as
  // shown.
  order_.Follow(Configured{.window = 4, .aboveSibling = 2});
  EXPECT_FALSE(At(4).viewable);
}

// One event and what Follow should make of it. The changed flag stands for three things that go
// together here: othersChanged, a new epoch and a band check due. oursMapped is the id of our
// window that was mapped, or 0 for none.
struct ChangeCase {
  std::string name;
  StackEvent event;
  bool changed, keptAboveStale;
  uint32_t oursMapped;
};

class ChangeCases : public StackingFixture, public ::testing::WithParamInterface<ChangeCase> {};

constexpr uint32_t kOther = 3, kOurs = 4;

TEST_P(ChangeCases, CountOnlyAnotherProgramsMovesAndShows) {
  // Both sets are filled before Start. Window 4 must be a sprite as well as ours, or no band check
  // would fall due even for a change that counts.
  ours_ = {kOurs};
  sprites_ = {kOurs};
  Start({2, kOther, kOurs});
  // Taken after Start, so that only the event under test can account for a difference.
  const unsigned long before = order_.Epoch();
  const Heard heard = order_.Follow(GetParam().event);
  EXPECT_EQ(heard.othersChanged, GetParam().changed);
  EXPECT_EQ(order_.Epoch() != before, GetParam().changed);
  EXPECT_EQ(order_.BandCheckDue(), GetParam().changed);
  EXPECT_EQ(heard.keptAboveStale, GetParam().keptAboveStale);
  EXPECT_EQ(heard.oursMapped, GetParam().oursMapped);
}

// Another program's window that goes away is no change, since it can cover nothing more. Staleness
// is a separate question: mapping another's window or reparenting any to the root may add a
// kept-above one, even when the window is ours and nothing counts as changed, while a plain create
// or restack leaves the set as it was.
INSTANTIATE_TEST_SUITE_P(
    Events, ChangeCases,
    ::testing::Values(
        ChangeCase{"OtherCreated", Created{.window = 9}, true, false, 0},
        ChangeCase{"OursCreated", Created{.window = kOurs}, false, false, 0},
        ChangeCase{"OtherDestroyed", Destroyed{kOther}, false, false, 0},
        ChangeCase{"OtherMapped", Mapped{kOther}, true, true, 0},
        ChangeCase{"OursMapped", Mapped{kOurs}, false, false, kOurs},
        ChangeCase{"OtherUnmapped", Unmapped{kOther}, false, false, 0},
        ChangeCase{"OtherReparentedAway", Reparented{.window = kOther, .parent = 7}, false, false, 0},
        ChangeCase{"OtherReparentedToTheRoot", Reparented{.window = 9, .parent = kRoot}, true, true, 0},
        ChangeCase{"OursReparentedToTheRoot", Reparented{.window = kOurs, .parent = kRoot}, false, true, 0},
        ChangeCase{"OtherConfigured", Configured{.window = kOther, .aboveSibling = kOurs}, true, false, 0},
        ChangeCase{"OtherConfiguredUnknown", Configured{.window = 9}, true, false, 0},
        ChangeCase{"OursConfigured", Configured{.window = kOurs}, false, false, 0},
        ChangeCase{"OtherGravitated", Gravitated{.window = kOther}, true, false, 0},
        ChangeCase{"OtherCirculated", Circulated{.window = kOther, .onTop = true}, true, false, 0},
        ChangeCase{"OursCirculated", Circulated{.window = kOurs, .onTop = false}, false, false, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(StackingFixture, NoBandCheckWithoutSprites) {
  order_.Watch([](uint32_t) { return false; }, nullptr);
  Start({2, 3});
  const Heard heard = order_.Follow(Configured{.window = 3});
  EXPECT_TRUE(heard.othersChanged);
  // The change is still counted in the epoch although it makes no band check due.
  EXPECT_EQ(order_.Epoch(), 1u);
  EXPECT_FALSE(order_.BandCheckDue());
}

// The kept-above windows cost round trips: found again only when something may have added
// one, and a destroyed one dropped without asking.
TEST_F(StackingFixture, KeptAboveFoundAgainOnlyWhenStale) {
  keptAbove_ = {5};
  Start({2, 5, 6});
  EXPECT_EQ(order_.LowestKeptAbove(), 5u);
  // Moves and hides window 2 without adding a kept-above one, so the next answer must come from
  // what is remembered and the count of questions stays at 1.
  order_.Follow(Configured{.window = 2, .aboveSibling = 6});
  order_.Follow(Unmapped{2});
  EXPECT_EQ(order_.LowestKeptAbove(), 5u);
  EXPECT_EQ(keptAboveAsked_, 1);

  // Window 6 is now kept above too, but nothing has told the order so. Destroying 5 only drops it
  // from the remembered set, hence the answer 0 and no new question.
  keptAbove_ = {5, 6};
  order_.Follow(Destroyed{5});
  EXPECT_EQ(order_.LowestKeptAbove(), 0u);
  EXPECT_EQ(keptAboveAsked_, 1);

  // Mapping another program's window makes the set stale, so it is asked for again. The answer
  // still names 5, which is no longer in the order, and 6 is the lowest one left.
  order_.Follow(Mapped{2});
  EXPECT_EQ(order_.LowestKeptAbove(), 6u);
  EXPECT_EQ(keptAboveAsked_, 2);

  keptAbove_ = {2};
  // Says outright that the set has changed, with no window event; the new answer, 2, needs a third
  // question.
  order_.KeptAboveChanged();
  EXPECT_TRUE(order_.BandCheckDue());
  EXPECT_EQ(order_.LowestKeptAbove(), 2u);
  EXPECT_EQ(keptAboveAsked_, 3);
}

// The server reuses the ids of destroyed windows; a sprite of ours given a dock's old id,
// mapped without making the kept-above set stale, is no dock.
TEST_F(StackingFixture, ADestroyedDocksIdReusedIsNoDock) {
  keptAbove_ = {5};
  Start({2, 5});
  EXPECT_EQ(order_.LowestKeptAbove(), 5u);
  order_.Follow(Destroyed{5});
  // Set before the events, so that the new window 5 counts as ours from its creation. keptAbove_
  // still names 5 on purpose: asking again would bring back the old dock, and only a set that was
  // not made stale gives 0.
  ours_ = {5};
  order_.Follow(Created{.window = 5});
  order_.Follow(Mapped{5});
  EXPECT_EQ(order_.LowestKeptAbove(), 0u);
}

}  // namespace
}  // namespace plat::qt::x11::stacking
