// The four balloon ends that frmC's hidden holders keep, 24-bit, drawn row by row:
// R red, the outside that the cap outline cuts away; s silver, the edge; k black, the inside.
// Rows 1 and 15 carry the top and bottom edges that the strip's lines continue.
#include <array>
#include <cstddef>

#include "balloon/balloon.h"
#include "platform/pixel_art.h"

namespace taro {
namespace {

constexpr size_t kRows = 18;

constexpr plat::Color Letter(char c) {
  switch (c) {
    case 'R': return 0x000000FF;
    case 's': return 0x00C0C0C0;
    case 'k': return 0x00000000;
  }
  throw "an end picture holds only R, s and k";  // stops the build
}

template <size_t Width>
constexpr auto Pixels(const char* const (&rows)[kRows]) {
  return plat::pixel_art::DecodeRows<Width, kRows>(rows, Letter);
}

// Holder 0: the left end with the pointer at its lower left.
constexpr auto kLeftPointer = Pixels<8>({
    "R R R R R R R R",  //  0
    "R R R R R R R s",  //  1
    "R R R R R s s k",  //  2
    "R R R s s k k k",  //  3
    "R R R s k k k k",  //  4
    "R R s k k k k k",  //  5
    "R s k k k k k k",  //  6
    "R s k k k k k k",  //  7
    "R s k k k k k k",  //  8
    "R s k k k k k k",  //  9
    "R s k k k k k k",  // 10
    "R R s k k k k k",  // 11
    "R R s s k k k k",  // 12
    "R R s k k k k k",  // 13
    "R s k k k k k k",  // 14
    "R s k k k s s s",  // 15
    "s k k s s R R R",  // 16
    "s s s R R R R R",  // 17
});

// Holder 1: the plain right end.
constexpr auto kRightPlain = Pixels<7>({
    "R R R R R R R",  //  0
    "s R R R R R R",  //  1
    "k s s R R R R",  //  2
    "k k k s s R R",  //  3
    "k k k k s R R",  //  4
    "k k k k k s R",  //  5
    "k k k k k k s",  //  6
    "k k k k k k s",  //  7
    "k k k k k k s",  //  8
    "k k k k k k s",  //  9
    "k k k k k k s",  // 10
    "k k k k k s R",  // 11
    "k k k k s R R",  // 12
    "k k k s s R R",  // 13
    "k s s R R R R",  // 14
    "s R R R R R R",  // 15
    "R R R R R R R",  // 16
    "R R R R R R R",  // 17
});

// Holder 2: the plain left end.
constexpr auto kLeftPlain = Pixels<7>({
    "R R R R R R R",  //  0
    "R R R R R R s",  //  1
    "R R R R s s k",  //  2
    "R R s s k k k",  //  3
    "R R s k k k k",  //  4
    "R s k k k k k",  //  5
    "s k k k k k k",  //  6
    "s k k k k k k",  //  7
    "s k k k k k k",  //  8
    "s k k k k k k",  //  9
    "s k k k k k k",  // 10
    "R s k k k k k",  // 11
    "R R s k k k k",  // 12
    "R R s s k k k",  // 13
    "R R R R s s k",  // 14
    "R R R R R R s",  // 15
    "R R R R R R R",  // 16
    "R R R R R R R",  // 17
});

// Holder 3: the right end with the pointer at its lower right.
constexpr auto kRightPointer = Pixels<8>({
    "R R R R R R R R",  //  0
    "s R R R R R R R",  //  1
    "k s s R R R R R",  //  2
    "k k k s s R R R",  //  3
    "k k k k s R R R",  //  4
    "k k k k k s R R",  //  5
    "k k k k k k s R",  //  6
    "k k k k k k s R",  //  7
    "k k k k k k s R",  //  8
    "k k k k k k s R",  //  9
    "k k k k k k s R",  // 10
    "k k k k k s R R",  // 11
    "k k k k s s R R",  // 12
    "k k k k k s R R",  // 13
    "k k k k k k s R",  // 14
    "s s s k k k s R",  // 15
    "R R R s s k k s",  // 16
    "R R R R R s s s",  // 17
});

}  // namespace

const std::array<plat::Picture, 4> Picture1{{
    {8, kRows, kLeftPointer.data()},
    {7, kRows, kRightPlain.data()},
    {7, kRows, kLeftPlain.data()},
    {8, kRows, kRightPointer.data()},
}};

}  // namespace taro
