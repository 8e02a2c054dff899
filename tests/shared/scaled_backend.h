// A desktop backend at another scale: it reports `tpp` twips per pixel and forwards the
// rest, so the front end converts as it would on a screen of that resolution. The Qt and
// Win32 runs of the backend cases put it in front of their real backend.
#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/backend.h"

namespace cases {

class ScaledBackend final : public plat::Backend {
 public:
  explicit ScaledBackend(plat::Backend& inner) : inner_(inner) {}
  float tpp = 15.0f;

  plat::ScreenInfo Screen() override {
    plat::ScreenInfo s = inner_.Screen();
    s.tppX = s.tppY = tpp;
    return s;
  }
  uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void Pump() override { inner_.Pump(); }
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

 private:
  plat::Backend& inner_;
};

}  // namespace cases
