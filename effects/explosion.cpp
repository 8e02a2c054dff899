// The explosion: nineteen particle windows thrown out in a ring from one point, pulled
// down while they fade from white to black, on the main loop's 40 ms beat.
#include "effects/explosion.h"

#include <cmath>
#include <utility>

#include "game/random.h"
#include "game/rounding.h"
#include "platform/api.h"

namespace taro {
namespace {

constexpr double kDegreesPerRadian = 57.32484076433;  // 180 / 3.14
constexpr double kGravity = -10;
constexpr double kTimeStep = 0.15;
constexpr int32_t kRingStep = 20, kRingEnd = 360;  // both ends of the ring are launched
constexpr double kTwist = 30;
constexpr double kSpeedSpread = 36, kSpeedMin = 4;  // pixels per unit of T
constexpr int32_t kFadeSpread = 7, kFadeMin = 4;
constexpr uint32_t kPassMs = 40;
constexpr plat::Twips kDotSize = 50;
constexpr int16_t kTrue = -1, kFalse = 0;

const plat::WindowDesign kDotDesign{
    .name = "frmDot", .left = 0, .top = 0, .width = 90, .height = 90, .enabled = false};

template <size_t... I>
std::array<plat::Form<FrmDot>, sizeof...(I)> MakePool(std::index_sequence<I...>) {
  return {((void)I, plat::Form<FrmDot>(kDotDesign))...};
}

void EndFlight(FrmDot& dot) {
  dot.Flag = kFalse;
  dot.SetVisible(false);
}

}  // namespace

std::array<plat::Form<FrmDot>, 20> aDot = MakePool(std::make_index_sequence<20>());

void CreateDots() {
  for (auto& form : aDot) {
    FrmDot& dot = form.Get();
    dot.SetWidth(kDotSize);
    dot.SetHeight(kDotSize);
  }
}

void LaunchDot(int32_t i, double x, double y, double angle, double speed) {
  Randomize();
  FrmDot& dot = *aDot[size_t(i)];
  if (dot.Flag) return;  // a flying particle keeps its flight
  dot.Flag = kTrue;
  dot.StX = x;
  dot.StY = y;
  dot.Spd = speed;
  dot.Angle = RoundEven(angle);
  dot.T = 0;
  dot.Color = 255;
  dot.ColMSpd = Int(double(Rnd()) * kFadeSpread) + kFadeMin;
}

void StepDots() {
  const float screenW = plat::Screen.Width(), screenH = plat::Screen.Height();
  for (auto& form : aDot) {
    FrmDot& dot = *form;
    if (!dot.Flag) continue;
    const double a = dot.Angle / kDegreesPerRadian;
    dot.Y = std::cos(a) * dot.Spd * dot.T - (kGravity / 2) * (dot.T * dot.T) + dot.StY;
    dot.X = std::sin(a) * dot.Spd * dot.T + dot.StX;
    dot.T += kTimeStep;
    // Only crossing past an edge ends the flight; a particle right on it flies on.
    if (dot.X < 0 || dot.Y < 0 || float(dot.X) > screenW || float(dot.Y) > screenH) {
      EndFlight(dot);
    }
    // The fade runs even for a particle that has just left the screen.
    dot.Color -= dot.ColMSpd;
    if (dot.Color < 0) EndFlight(dot);
  }
}

void Explode(float x, float y) {
  Randomize();
  int32_t i = 1;  // entry 0 stays out of every burst
  for (int32_t a = 0; a <= kRingEnd; a += kRingStep) {
    const double r1 = Rnd(), r2 = Rnd(), r3 = Rnd();
    const double speed = (r3 * kSpeedSpread + kSpeedMin) * plat::Screen.TwipsPerPixelX();
    const double angle = r1 * kTwist - r2 * kTwist + a;
    LaunchDot(i, x, y, angle, speed);
    aDot[size_t(i)]->Show();
    ++i;
  }

  bool flying;
  do {
    const uint32_t t0 = plat::GetTickCount();
    StepDots();
    flying = false;
    for (auto& form : aDot) {
      FrmDot& dot = *form;
      if (!dot.Flag) continue;
      dot.Move(float(dot.X), float(dot.Y));
      const auto grey = uint8_t(dot.Color);
      dot.SetBackColor(plat::RGB(grey, grey, grey));
      if (!dot.Visible()) dot.SetVisible(true);
      flying = true;
    }
    const uint32_t elapsed = plat::GetTickCount() - t0;  // modulo 2^32: safe across the wrap
    if (elapsed <= kPassMs) plat::Sleep(kPassMs - elapsed);
    plat::DoEvents();
  } while (flying);
}

}  // namespace taro
