// A fixture for tests of the window layer: a fresh virtual desktop installed as the
// backend for the test's lifetime, and two plain designs to make windows from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/api.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

class HeadlessTest : public ::testing::Test {
 protected:
  // Regions live as long as the process: each test starts without another's.
  explicit HeadlessTest(plat::headless::ScreenConfig screen = {}) : hb(screen) {
    plat::InstallBackend(&hb);
    plat::DropAllRegions();
  }
  ~HeadlessTest() override {
    plat::DropAllRegions();
    plat::InstallBackend(nullptr);
  }

  const plat::headless::WindowState& StateOf(const plat::Window& w) const {
    const plat::headless::WindowState* s = hb.State(w);
    EXPECT_NE(s, nullptr) << w.Name() << " has no live native window";
    return *s;
  }

  // The bytes of a region record holding these rectangles, as the shaping code lays it out.
  static std::vector<uint8_t> RegionRecord(std::initializer_list<plat::Rect> rects) {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](int32_t v) {
      for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(v) >> shift));
    };
    put(32), put(1), put(int32_t(rects.size())), put(int32_t(16 * rects.size()));
    put(0), put(0), put(0), put(0);  // the bound takes no part in the outline
    for (const plat::Rect& r : rects) put(r.left), put(r.top), put(r.right), put(r.bottom);
    return bytes;
  }
  static plat::RegionHandle MakeRegion(std::initializer_list<plat::Rect> rects) {
    static constexpr plat::XForm kIdentity{1, 0, 0, 1, 0, 0};
    const std::vector<uint8_t> bytes = RegionRecord(rects);
    return plat::ExtCreateRegion(&kIdentity, uint32_t(bytes.size()), bytes.data());
  }

  // A 32 x 32-pixel sprite (at 15 twips per pixel) at 1500, 3000 twips, black.
  static constexpr plat::WindowDesign kSprite{
      .name = "frmTestSprite", .left = 1500, .top = 3000, .width = 480, .height = 480,
      .backColor = 0x00000000};
  // A 20 x 10-pixel disabled sprite, light grey.
  static constexpr plat::WindowDesign kDisabled{
      .name = "frmTestDisabled", .left = 0, .top = 0, .width = 300, .height = 150,
      .backColor = 0x00E0E0E0, .enabled = false};

  plat::headless::HeadlessBackend hb;
};
