// A skilled player's eye: from where the bombs are and how fast they fly, the first pass at
// which one meets the figure if the push-button is pressed now, a pass later, or not at
// all. It follows the loop's own rules and reads the figure's outlines and the dodge
// sequence from the game's tables, so the player it serves times a dodge as well as can be.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace soak {

// Twips, as the game holds them.
struct Threat {
  float left, top, width, height;
  int32_t step;  // twips a pass
};
struct Figure {
  float left, top, width;
};

class Forecast {
 public:
  static constexpr int kHorizon = 70;  // passes: a dodge and the walk after it
  static constexpr int kNoPress = -1;

  // Reads the figure shapes once the game has filled its shape table; false before.
  bool Ready();
  // The first pass, counted from the coming one (1), at which a bomb meets the figure when
  // the press is made in the pump `delay` passes from now (kNoPress: never); 0 for none.
  int FirstHit(const Figure& figure, std::vector<Threat> threats, int delay) const;

 private:
  int32_t ShapeAt(int pass, int delay) const;
  bool Meets(int32_t shape, int32_t left, int32_t top, int32_t right, int32_t bottom) const;

  bool ready_ = false;
  std::array<int16_t, 27> seq_{};
  std::array<std::array<uint64_t, 64>, 11> rows_{};  // per figure shape, per row: columns
};

}  // namespace soak
