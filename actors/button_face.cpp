// The push-button's face: a black key with a silver and grey bevel inside a white border,
// and a green arrow bent down to the right.
#include "actors/button.h"
#include "platform/pixel_art.h"

namespace taro {
namespace {

// W white, S silver, D grey, K black, G green, L bright green.
constexpr std::string_view kFaceRows[18] = {
    "WWWWWWWWWWWWWWWWWW",  //  0
    "WWSSSSSSSSSSSSSSWW",  //  1
    "WSKKKKKKKKKKKKKDSW",  //  2
    "WSKKKKKKKKKKKKKDSW",  //  3
    "WSKGGGGGKKKKKKKDSW",  //  4
    "WSGSSSSSKKKKKGKDSW",  //  5
    "WSGSLLLLSSKKGSGDSW",  //  6
    "WSGSLLLLLSGGSSGDSW",  //  7
    "WSKGSSSLLLSSLSGDSW",  //  8
    "WSKKKKGSLLLLLSGDSW",  //  9
    "WSKKKKKGSLLLLSGDSW",  // 10
    "WSKKKKKGSLLLLSGDSW",  // 11
    "WSKKKKGSLLLLLSGDSW",  // 12
    "WSKKKGSSSSSSSSGDSW",  // 13
    "WSKKKKGGGGGGGGGDSW",  // 14
    "WSDDDDDDDDDDDDDDSW",  // 15
    "WWSSSSSSSSSSSSSSWW",  // 16
    "WWWWWWWWWWWWWWWWWW",  // 17
};

constexpr plat::Color FaceColor(char letter) {
  switch (letter) {
    case 'W': return plat::RGB(255, 255, 255);
    case 'S': return plat::RGB(192, 192, 192);
    case 'D': return plat::RGB(128, 128, 128);
    case 'K': return plat::RGB(0, 0, 0);
    case 'G': return plat::RGB(0, 128, 0);
    case 'L': return plat::RGB(0, 255, 0);
  }
  throw "a letter with no colour";
}

constexpr auto kFacePixels = plat::pixel_art::DecodeRows<18, 18>(kFaceRows, FaceColor);

}  // namespace

const plat::Picture kButtonFace{18, 18, kFacePixels.data()};

}  // namespace taro
