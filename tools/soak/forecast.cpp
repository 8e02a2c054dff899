#include "forecast.h"

#include <algorithm>

#include "actors/player.h"
#include "game/main_loop.h"
#include "game/rounding.h"
#include "platform/rect_region.h"
#include "shaping/shapes.h"

namespace soak {
namespace {

// A press in a pump: the next pass takes it, the one after only counts, and from the third
// on an entry of the sequence shows every second pass; the last one sets "WAIT" again.
constexpr int kFirstEntry = 3, kLastEntryPass = kFirstEntry + 2 * 26;

}  // namespace

bool Forecast::Ready() {
  if (ready_) return true;
  if (taro::aDodgeSeq[1] == 0) return false;  // not built before power-on
  static constexpr plat::XForm kIdentity{1, 0, 0, 1, 0, 0};
  for (size_t s = 0; s < rows_.size(); ++s) {
    const uint8_t* record = taro::aShapeData[s].data();
    const auto region = plat::RectRegion::FromRecord(&kIdentity, taro::RecordBytes(record), record);
    if (!region) return false;
    for (const plat::Rect& r : region->Rects())
      for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, 64); ++y)
        for (int32_t x = std::max(r.left, 0); x < std::min(r.right, 64); ++x)
          rows_[s][size_t(y)] |= uint64_t(1) << x;
  }
  seq_ = taro::aDodgeSeq;
  ready_ = true;
  return true;
}

int32_t Forecast::ShapeAt(int pass, int delay) const {
  if (delay == kNoPress) return 0;
  const int since = pass - delay;
  if (since < kFirstEntry) return 0;
  const int entry = (since - kFirstEntry) / 2;
  return entry < int(seq_.size()) ? seq_[size_t(entry)] : 0;
}

bool Forecast::Meets(int32_t shape, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) const {
  left = std::max(left, 0), right = std::min(right, 64);
  if (left >= right) return false;
  const int32_t n = right - left;
  const uint64_t columns = (n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1) << left;
  for (int32_t row = std::max(top, 0); row < std::min(bottom, 64); ++row)
    if (rows_[size_t(shape)][size_t(row)] & columns) return true;
  return false;
}

int Forecast::FirstHit(const Figure& figure, std::vector<Threat> threats, int delay) const {
  // A bomb that cannot reach the figure within the horizon is no threat yet.
  std::erase_if(threats, [&](const Threat& t) {
    const double gap = double(figure.left) - kHorizon - double(t.left + t.width);  // walk too
    return t.step <= 0 || gap > double(t.step) * kHorizon;
  });
  if (threats.empty()) return 0;
  float figureLeft = figure.left;
  for (int pass = 1; pass <= kHorizon; ++pass) {
    const int since = delay == kNoPress ? 0 : pass - delay;
    if (since < 1 || since >= kLastEntryPass) figureLeft = figureLeft - 1.0f;  // the walk
    const int32_t shape = ShapeAt(pass, delay);
    for (Threat& t : threats) {
      if (t.step == 0) continue;  // launched anew, far to the left
      if (!(t.left < figureLeft + 2.0f * figure.width)) {
        t.step = 0;
        continue;
      }
      t.left = float(double(t.left) + double(t.step));
      const int32_t left = taro::RoundEven(double(t.left) - double(figureLeft)) / taro::nTppX;
      const int32_t top = taro::RoundEven(double(t.top) - double(figure.top)) / taro::nTppY;
      if (Meets(shape, left, top, left + taro::RoundEven(t.width) / taro::nTppX,
                top + taro::RoundEven(t.height) / taro::nTppY))
        return pass;
    }
  }
  return 0;
}

}  // namespace soak
