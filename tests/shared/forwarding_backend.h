// A backend that passes every call on to another, for tests that put one in front of a
// real backend and change only what they fake (the scale, a text's width).
#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/backend.h"

namespace cases {

class ForwardingBackend : public plat::Backend {
 public:
  explicit ForwardingBackend(plat::Backend& inner) : inner_(inner) {}

  plat::ScreenInfo Screen() override { return inner_.Screen(); }
  const plat::DesktopFacts& Desktop() override { return inner_.Desktop(); }
  uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void Pump() override { inner_.Pump(); }
  bool WaitForEvent() override { return inner_.WaitForEvent(); }
  void MessageBox(std::string_view text, std::string_view caption) override {
    inner_.MessageBox(text, caption);
  }
  [[noreturn]] void EndProcess(int code) override {
    inner_.EndProcess(code);
    std::abort();  // the inner backend does not return either
  }
  bool MayCreateRegion() override { return inner_.MayCreateRegion(); }
  std::unique_ptr<plat::NativeWindow> CreateWindow(const plat::WindowDesign& design,
                                                   const plat::Surface& surface,
                                                   const plat::PixelGeometry& geometry,
                                                   plat::InputSink& sink) override {
    return inner_.CreateWindow(design, surface, geometry, sink);
  }

 protected:
  plat::Backend& inner_;
};

}  // namespace cases
