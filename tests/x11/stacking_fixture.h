// A stacking order on a hand-made desktop: which windows are ours, which are sprites, which
// the window manager keeps above, and the frames of clients, all plain sets the test edits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "platform/qt/x11/stacking_order.h"

namespace plat::qt::x11::stacking {

constexpr uint32_t kRoot = 1;
constexpr int kScreenW = 800, kScreenH = 600;

class StackingFixture : public ::testing::Test {
 protected:
  StackingFixture()
      : order_(kRoot, kScreenW, kScreenH,
               {.ours = [this](uint32_t w) { return ours_.contains(w); },
                .sprite = [this](uint32_t w) { return sprites_.contains(w); },
                .keptAbove =
                    [this](std::span<const Child>) {
                      ++keptAboveAsked_;
                      return keptAbove_;
                    },
                .frameOf = [this](uint32_t w) { return frames_.contains(w) ? frames_[w] : 0u; },
                .outerSize = [this](uint32_t w) { return sizes_[w]; }}) {}

  // Children bottom first, all shown, each a 100x40 box on the screen.
  void Start(const std::vector<uint32_t>& ids) {
    std::vector<Child> children;
    for (const uint32_t id : ids) children.push_back({id, 10, 10, 100, 40, true});
    order_.Reset(children);
  }
  std::vector<uint32_t> Ids() const {
    std::vector<uint32_t> ids;
    for (const Child& c : order_.Children()) ids.push_back(c.id);
    return ids;
  }
  const Child& At(uint32_t id) const {
    for (const Child& c : order_.Children())
      if (c.id == id) return c;
    ADD_FAILURE() << "no child " << id;
    static const Child none;
    return none;
  }

  std::unordered_set<uint32_t> ours_, sprites_, keptAbove_;
  std::map<uint32_t, uint32_t> frames_;
  std::map<uint32_t, OuterSize> sizes_;
  int keptAboveAsked_ = 0;
  Order order_;
};

}  // namespace plat::qt::x11::stacking
