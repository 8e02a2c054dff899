// The native Windows backend of the window layer: plain Win32 and GDI, UTF-16 throughout.
// One backend per process, made and used on the thread that runs the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/backend.h"

namespace plat::win32 {

struct BackendState;

class Win32Backend final : public Backend {
 public:
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

  ScreenInfo Screen() override;
  const DesktopFacts& Desktop() override;
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
  void Pump() override;
  bool WaitForEvent() override;
  void MessageBox(std::string_view text, std::string_view caption) override;
  [[noreturn]] void EndProcess(int code) override;
  std::unique_ptr<NativeWindow> CreateWindow(const WindowDesign& design, const Surface& surface,
                                             const PixelGeometry& geometry,
                                             InputSink& sink) override;

 private:
  std::unique_ptr<BackendState> state_;
};

}  // namespace plat::win32
