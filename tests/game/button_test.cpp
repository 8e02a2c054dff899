// The push-button: its face and cursor against the tables they were drawn from, its
// outline, and its press handler in every scene.
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "actors/hand_cursor.h"
#include "game/stage.h"
#include "tests/game/play_fixture.h"

namespace {

using taro::Form1;

// The tables as drawn, parsed here on their own rather than through the program's decoding.
const char* const kFaceTable = R"(
| 0 | WWWWWWWWWWWWWWWWWW |
| 1 | WWSSSSSSSSSSSSSSWW |
| 2 | WSKKKKKKKKKKKKKDSW |
| 3 | WSKKKKKKKKKKKKKDSW |
| 4 | WSKGGGGGKKKKKKKDSW |
| 5 | WSGSSSSSKKKKKGKDSW |
| 6 | WSGSLLLLSSKKGSGDSW |
| 7 | WSGSLLLLLSGGSSGDSW |
| 8 | WSKGSSSLLLSSLSGDSW |
| 9 | WSKKKKGSLLLLLSGDSW |
| 10 | WSKKKKKGSLLLLSGDSW |
| 11 | WSKKKKKGSLLLLSGDSW |
| 12 | WSKKKKGSLLLLLSGDSW |
| 13 | WSKKKGSSSSSSSSGDSW |
| 14 | WSKKKKGGGGGGGGGDSW |
| 15 | WSDDDDDDDDDDDDDDSW |
| 16 | WWSSSSSSSSSSSSSSWW |
| 17 | WWWWWWWWWWWWWWWWWW |
)";

const char* const kCursorTable = R"(
| 0 | ................................ |
| 1 | ............DD.................. |
| 2 | ...........DWSK................. |
| 3 | ...........DWSK................. |
| 4 | ...........DWSK................. |
| 5 | ...........DWSK................. |
| 6 | ...........DWSKDD............... |
| 7 | ...........DWSKWSKDD............ |
| 8 | ...........DWSKWSKWSK........... |
| 9 | ...........DWSKWSKWSKDD......... |
| 10 | .....DDK...DWSKWSKWSKWSK........ |
| 11 | .....DWSK..DWWDWWDWSKWSK........ |
| 12 | ......DWSK.DWWWWWWWWDWSK........ |
| 13 | ......DWWSKKWWWWWWWWWWSK........ |
| 14 | .......DWWSSWWWWWWWWWWSK........ |
| 15 | .......DWWWWWWWWWWWWWWSK........ |
| 16 | ........DWWWWWWWWWWWWWSK........ |
| 17 | ........DWWWWWWWWWWWWSK......... |
| 18 | .........DWWWWWWWWWWWSK......... |
| 19 | .........DWWWWWWWWWWWSK......... |
| 20 | ..........DWWWWWWWWWSK.......... |
| 21 | ...........DWWWWWWWWSK.......... |
| 22 | ............DWWWWWWSK........... |
| 23 | ............DWWWWWWSK........... |
| 24 | ............NNKKKKKKK........... |
| 25 | ...........NBBNNNNNNNK.......... |
| 26 | ...........NBBNNNNNNNK.......... |
| 27 | ...........NBBNNNNNNNK.......... |
| 28 | ...........NBBNNNNNNNK.......... |
| 29 | ...........NBBNNNNNNNK.......... |
| 30 | ................................ |
| 31 | ................................ |
)";

// Rows of "| n | letters |", checked to come in order.
std::vector<std::string> ParseTable(const char* text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string bar, number, letters;
    fields >> bar >> number >> bar >> letters;
    EXPECT_EQ(number, std::to_string(rows.size()));
    rows.push_back(letters);
  }
  return rows;
}

// The colours as the tables name them: red, green, blue.
const std::map<char, plat::Color> kColours{
    {'W', plat::RGB(255, 255, 255)}, {'S', plat::RGB(192, 192, 192)},
    {'D', plat::RGB(128, 128, 128)}, {'K', plat::RGB(0, 0, 0)},
    {'G', plat::RGB(0, 128, 0)},     {'L', plat::RGB(0, 255, 0)},
    {'N', plat::RGB(0, 0, 128)},     {'B', plat::RGB(0, 0, 255)},
};

// A size x size picture against its table, letter for letter; '.' is a transparent pixel,
// which `at` gives as no colour.
void ExpectAsTable(const std::vector<std::string>& rows, int size,
                   const std::function<std::optional<plat::Color>(int, int)>& at) {
  ASSERT_EQ(rows.size(), size_t(size));
  for (int y = 0; y < size; ++y) {
    ASSERT_EQ(rows[size_t(y)].size(), size_t(size));
    for (int x = 0; x < size; ++x) {
      const char letter = rows[size_t(y)][size_t(x)];
      const std::optional<plat::Color> got = at(x, y);
      if (letter == '.')
        EXPECT_FALSE(got) << x << "," << y;
      else
        EXPECT_EQ(got, kColours.at(letter)) << x << "," << y;
    }
  }
}

TEST(ButtonPictures, FaceIsTheTablePixelForPixel) {
  const plat::Picture& face = taro::kButtonFace;
  ASSERT_EQ(face.width, 18);
  ASSERT_EQ(face.height, 18);
  ExpectAsTable(ParseTable(kFaceTable), 18,
                [&](int x, int y) { return std::optional<plat::Color>(face.At(x, y)); });
  EXPECT_EQ(face.At(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(face.At(4, 6), 0x0000FF00u);  // bright green in the middle byte
  EXPECT_EQ(face.At(3, 4), 0x00008000u);
}

TEST(ButtonPictures, HandCursorIsTheTablePixelForPixel) {
  const std::vector<std::string> rows = ParseTable(kCursorTable);
  const plat::Cursor& hand = taro::kHandCursor;
  ASSERT_EQ(hand.width, 32);
  ASSERT_EQ(hand.height, 32);
  ExpectAsTable(rows, 32, [&](int x, int y) -> std::optional<plat::Color> {
    const size_t at = size_t(y * 32 + x);
    if (hand.transparent[at] != 0) return std::nullopt;
    return hand.pixels[at];
  });
  // The hot spot is the first grey pixel of row 1: the tip of the finger.
  EXPECT_EQ(hand.hotX, int(rows[1].find('D')));
  EXPECT_EQ(hand.hotY, 1);
  EXPECT_EQ(hand.pixels[2 * 32 + 11], plat::RGB(128, 128, 128));
  EXPECT_EQ(hand.pixels[25 * 32 + 12], 0x00FF0000u);  // blue in the high byte
}

class ButtonTest : public PlayTest {};

TEST_F(ButtonTest, FirstTouchLoadsItClippedToItsSquare) {
  Pass();  // power-on fills the shape table
  const size_t regionsBefore = hb.LiveRegionCount();
  plat::Window& button = *Form1;
  const plat::headless::WindowState* s = hb.State(button);
  EXPECT_EQ(button.Left(), 330);
  EXPECT_EQ(button.Top(), 5655);
  EXPECT_EQ(button.Width(), 270);
  EXPECT_EQ(button.Height(), 270);
  EXPECT_EQ(s->geometry, (plat::PixelGeometry{22, 377, 18, 18}));
  EXPECT_EQ(s->surface->backColor, 0x000000FFu);
  EXPECT_EQ(s->surface->picture, &taro::kButtonFace);
  EXPECT_EQ(s->design->cursor, &taro::kHandCursor);
  EXPECT_FALSE(s->visible);
  ASSERT_TRUE(s->region.has_value());
  EXPECT_EQ(MaskOf(*s->region), ShapeMask(12));
  EXPECT_EQ(s->outlineChanges, 1u);
  EXPECT_EQ(hb.LiveRegionCount(), regionsBefore);  // the hit-test copy is gone
}

TEST_F(ButtonTest, ScreenShowsTheFaceInsideTheOutlineOnly) {
  Pass();
  plat::Window& button = *Form1;
  button.Move(300 * 15, 200 * 15);
  const plat::headless::Image without = hb.Render();
  button.Show();
  const plat::headless::Image with = hb.Render();
  const PixelMask outline = ShapeMask(12);
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x) {
      const bool inside = outline[size_t((y + 4) * 40 + x + 4)];
      EXPECT_EQ(with.At(300 + x, 200 + y),
                inside ? taro::kButtonFace.At(x, y) : without.At(300 + x, 200 + y))
          << x << "," << y;
    }
}

TEST_F(ButtonTest, AnyPressAsksForADodgeUnlessOneIsRunningOrTheGameIsOver) {
  StartPlay();
  const std::string_view scenes[] = {taro::kPowerOn, taro::kResetScr, taro::kInit,
                                     taro::kWait,    taro::kPush,     taro::kMovie,
                                     taro::kEnd,     taro::kComplete};
  const int16_t buttons[] = {plat::kLeftButton, plat::kRightButton, plat::kMiddleButton};
  for (const std::string_view scene : scenes)
    for (const int16_t button : buttons)
      for (const int16_t shift : {0, 1, 7}) {
        SCOPED_TRACE(testing::Message() << scene << ", button " << button << ", shift " << shift);
        taro::sScene = scene;
        PressButton(button, shift, 15, 14);
        plat::DoEvents();
        const bool ignored = scene == taro::kMovie || scene == taro::kResetScr;
        EXPECT_EQ(taro::sScene, ignored ? scene : taro::kPush);
      }
}

// After a crash the sunk button stays visible until the next pass hides it. Where the
// strip below the floor line is open desktop (a taskbar at the top), a press on it then
// must not bring back a game with no figure and no start panel.
TEST_F(ButtonTest, APressOnTheSunkButtonAfterACrashLeavesTheTitleToCome) {
  StartPlay();
  taro::CrashStage(0);
  ASSERT_EQ(taro::sScene, taro::kResetScr);
  ASSERT_TRUE(taro::Form1->Visible());
  PressButton();
  plat::DoEvents();  // the pump that ends the pass of the crash
  Pass();
  EXPECT_EQ(taro::sScene, taro::kResetScr);
  EXPECT_TRUE(taro::frmStart->Visible());
  EXPECT_FALSE(taro::Form1->Visible());
}

}  // namespace
