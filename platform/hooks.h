// Hooks of the front end through which tools and tests watch or steer a running game (time
// the loop, play it, step its clock) without a line of the game knowing. Each hook is
// given the backend and does what the platform call would, or more.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/backend.h"

namespace plat {

class Hooks {
 public:
  virtual ~Hooks() = default;
  virtual uint32_t TickCount(Backend& b) { return b.TickCount(); }
  virtual void Sleep(Backend& b, uint32_t ms) { b.Sleep(ms); }
  virtual void Pump(Backend& b) { b.Pump(); }
  // The pause of a pass that changed nothing on the idle title: the wait for the next
  // event, or `tickLeftMs` of sleep where the backend cannot wait. A tool that acts from
  // inside pumps, as if it were the user, keeps the loop on its tick with KeepTick.
  virtual void WaitForEvent(Backend& b, uint32_t tickLeftMs) {
    if (!b.WaitForEvent()) Sleep(b, tickLeftMs);
  }
  [[noreturn]] virtual void End(Backend& b, int code) {
    b.EndProcess(code);
    std::abort();  // a backend never returns from ending the process
  }
  // The region calls as the game makes them, before they take effect; false from
  // CreatingRegion refuses the region, as a window system out of room would.
  virtual bool CreatingRegion(uint32_t /*byteCount*/, const XForm* /*xform*/) { return true; }
  virtual void ApplyingRegion(bool /*redraw*/) {}
  virtual void DeletingRegion() {}
};

// The hooks of a tool that plays the game from inside pumps: the idle title keeps its
// 40 ms tick, so that the tool's pumps come as they did before the title learnt to wait.
class KeepTick : public Hooks {
 public:
  void WaitForEvent(Backend& b, uint32_t tickLeftMs) override { Sleep(b, tickLeftMs); }
};

// Installs `hooks` for as long as it lives; the plain calls again once it is gone.
class HookScope {
 public:
  explicit HookScope(Hooks& hooks);
  ~HookScope();
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  Hooks* saved_;
};

}  // namespace plat
