// A desktop backend at another scale: it reports `tpp` twips per pixel and forwards the
// rest, so the front end converts as it would on a screen of that resolution. The Qt and
// Win32 runs of the backend cases put it in front of their real backend.
#pragma once

#include "tests/shared/forwarding_backend.h"

namespace cases {

class ScaledBackend final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  float tpp = 15.0f;

  plat::ScreenInfo Screen() override {
    plat::ScreenInfo s = inner_.Screen();
    s.tppX = s.tppY = tpp;
    return s;
  }
};

}  // namespace cases
