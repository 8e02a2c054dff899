// The speech balloon on the headless backend at 15 twips per pixel.
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "balloon/balloon.h"
#include "tests/game/game_fixture.h"

namespace {

using plat::headless::HeadlessBackend;
using taro::frmC;
using taro::frmL;
using taro::frmR;
using taro::ShowBalloon;

constexpr plat::Color kRed = 0x000000FF, kSilver = 0x00C0C0C0, kBlack = 0x00000000;
// The strip writes in an 8.25-point gothic; the headless metric scales with the size, so a
// strip in another size has another width.
constexpr plat::Font kStripFont{"ＭＳ Ｐゴシック", 8.25f, false, 128};

int Px(double twips) { return int(std::lrint(twips / 15)); }

class BalloonTest : public GameTest {
 protected:
  const plat::headless::WindowState& St(plat::Form<>& f) { return *hb.State(*f.Peek()); }
  const plat::PixelGeometry& Geo(plat::Form<>& f) { return St(f).geometry; }

  // Everything of one window that shows or places it, as text, so two can be compared
  // and a difference read.
  std::string Describe(plat::Form<>& f) {
    const auto& s = St(f);
    std::ostringstream o;
    o << f.Peek()->Name() << " at " << s.geometry.x << ',' << s.geometry.y << ' '
      << s.geometry.width << 'x' << s.geometry.height << (s.visible ? " shown" : " hidden")
      << " back " << s.surface->backColor << " picture " << s.surface->picture << " outline";
    if (s.region) {
      for (const auto& r : s.region->Rects()) {
        o << ' ' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
      }
    }
    for (const auto& t : s.surface->texts) o << " text " << t.x << ',' << t.y << ' ' << t.text << ' ' << t.color;
    for (const auto& l : s.surface->lines) {
      o << " line " << l.x1 << ',' << l.y1 << ',' << l.x2 << ',' << l.y2 << ' ' << l.color;
    }
    return o.str();
  }
  std::string DescribeBalloon() {
    return Describe(frmL) + "\n" + Describe(frmC) + "\n" + Describe(frmR);
  }
  void UnloadBalloon() {
    frmC.Unload();
    frmL.Unload();
    frmR.Unload();
  }
};

// The figure's corner as the stage scripts pass it: 400 pixels from the left, standing on
// the floor line; and one near the left edge, where a kind 1 balloon runs off the screen.
struct Case {
  const char* text;
  double x, y;
  int16_t kind;
};
const Case kCases[] = {
    {"Good luck to examination...", 6000, 10590, 1},
    {"Ready...", 6000, 10590, 1},
    {"GO!", 6000, 10590, 1},
    {"GO!", 150, 10590, 1},
    {"Congratulations!", 2700, 10590, 0},
    {"GO!", 0, 300, 0},
};

TEST_F(BalloonTest, StandsBesideThePointWithTheStripBetweenTheEnds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(c.kind) + " at " +
                 std::to_string(c.x));
    ShowBalloon(c.text, c.x, c.y, c.kind);
    const auto l = Geo(frmL), m = Geo(frmC), r = Geo(frmR);
    const int top = Px(c.y - 270);

    // The point is the balloon's left edge for kind 0 and its right end's left edge for 1.
    EXPECT_EQ(c.kind == 0 ? l.x : r.x, Px(c.x));
    EXPECT_EQ(l.width, c.kind == 0 ? 8 : 7);
    EXPECT_EQ(r.width, c.kind == 0 ? 7 : 8);
    for (const auto& end : {l, r}) {
      EXPECT_EQ(end.y, top);
      EXPECT_EQ(end.height, 18);
    }
    EXPECT_EQ(St(frmL).surface->picture, &taro::Picture1[c.kind == 0 ? 0 : 2]);
    EXPECT_EQ(St(frmR).surface->picture, &taro::Picture1[c.kind == 0 ? 1 : 3]);

    // The strip is exactly as wide as its text, with the ends flush against it.
    EXPECT_EQ(m.width, HeadlessBackend::MeasureText(c.text, kStripFont));
    EXPECT_EQ(m.x, l.x + l.width);
    EXPECT_EQ(r.x, m.x + m.width);
    EXPECT_EQ(m.y, top + 1);
    EXPECT_EQ(m.height, 15);

    // Its lines lie on the ends' rows 1 and 15, across its whole width.
    const auto& lines = St(frmC).surface->lines;
    ASSERT_EQ(lines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(lines[i].x1, 0);
      EXPECT_EQ(lines[i].x2, m.width);
      EXPECT_EQ(lines[i].y1, lines[i].y2);
      EXPECT_EQ(lines[i].color, kSilver);
      EXPECT_EQ(lines[i].widthPx, 1);
    }
    EXPECT_EQ(m.y + lines[0].y1, top + 1);
    EXPECT_EQ(m.y + lines[1].y1, top + 15);

    // Green text 40 twips below the strip's top, from its left edge.
    const auto& texts = St(frmC).surface->texts;
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.text);
    EXPECT_EQ(texts[0].x, 0);
    EXPECT_EQ(texts[0].y, 3);
    EXPECT_EQ(texts[0].color, 0x0000FF00u);
    EXPECT_EQ(St(frmC).surface->backColor, kBlack);

    // All three shown, raised in the order left, strip, right.
    EXPECT_TRUE(St(frmL).visible && St(frmC).visible && St(frmR).visible);
    EXPECT_LT(St(frmL).z, St(frmC).z);
    EXPECT_LT(St(frmC).z, St(frmR).z);
  }
}

TEST_F(BalloonTest, SilverEdgeRunsUnbrokenFromEndToEnd) {
  for (int16_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    ShowBalloon("Congratulations!", 6000, 10590, kind);
    const plat::headless::Image img = hb.Render();
    const auto l = Geo(frmL), r = Geo(frmR);
    for (int row : {1, 15}) {
      for (int x = l.x + l.width - 1; x <= r.x; ++x) {
        ASSERT_EQ(img.At(x, l.y + row), kSilver) << "column " << x << " row " << row;
      }
    }
  }
}

TEST_F(BalloonTest, EachCapCutsAwayExactlyTheRedOfItsPicture) {
  for (int16_t kind : {0, 1}) {
    ShowBalloon("GO!", 6000, 10590, kind);
    for (plat::Form<>* end : {&frmL, &frmR}) {
      const auto& s = St(*end);
      SCOPED_TRACE(std::string(end->Peek()->Name()) + " kind " + std::to_string(kind));
      ASSERT_TRUE(s.region.has_value());
      ASSERT_NE(s.surface->picture, nullptr);
      const plat::Picture& pic = *s.surface->picture;
      for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
          EXPECT_EQ(s.region->Contains(x, y), pic.At(x, y) != kRed) << x << ',' << y;
        }
      }
    }
  }
}

// The end pictures as drawn for the balloon's design, row by row.
const char* const kEndTable = R"(
| 0 | R R R R R R R R | R R R R R R R | R R R R R R R | R R R R R R R R |
| 1 | R R R R R R R s | s R R R R R R | R R R R R R s | s R R R R R R R |
| 2 | R R R R R s s k | k s s R R R R | R R R R s s k | k s s R R R R R |
| 3 | R R R s s k k k | k k k s s R R | R R s s k k k | k k k s s R R R |
| 4 | R R R s k k k k | k k k k s R R | R R s k k k k | k k k k s R R R |
| 5 | R R s k k k k k | k k k k k s R | R s k k k k k | k k k k k s R R |
| 6 | R s k k k k k k | k k k k k k s | s k k k k k k | k k k k k k s R |
| 7 | R s k k k k k k | k k k k k k s | s k k k k k k | k k k k k k s R |
| 8 | R s k k k k k k | k k k k k k s | s k k k k k k | k k k k k k s R |
| 9 | R s k k k k k k | k k k k k k s | s k k k k k k | k k k k k k s R |
| 10 | R s k k k k k k | k k k k k k s | s k k k k k k | k k k k k k s R |
| 11 | R R s k k k k k | k k k k k s R | R s k k k k k | k k k k k s R R |
| 12 | R R s s k k k k | k k k k s R R | R R s k k k k | k k k k s s R R |
| 13 | R R s k k k k k | k k k s s R R | R R s s k k k | k k k k k s R R |
| 14 | R s k k k k k k | k s s R R R R | R R R R s s k | k k k k k k s R |
| 15 | R s k k k s s s | s R R R R R R | R R R R R R s | s s s k k k s R |
| 16 | s k k s s R R R | R R R R R R R | R R R R R R R | R R R s s k k s |
| 17 | s s s R R R R R | R R R R R R R | R R R R R R R | R R R R R s s s |
)";

TEST(EndPictures, MatchTheDrawnTable) {
  // holders[h][row] = the row's colours.
  std::vector<std::vector<plat::Color>> holders[4];
  std::istringstream table(kEndTable);
  for (std::string line; std::getline(table, line);) {
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 6u) << line;  // "", the row number, four holders
    for (int h = 0; h < 4; ++h) {
      std::vector<plat::Color> row;
      for (char ch : cells[size_t(h) + 2]) {
        if (ch == 'R') row.push_back(kRed);
        if (ch == 's') row.push_back(kSilver);
        if (ch == 'k') row.push_back(kBlack);
      }
      holders[h].push_back(row);
    }
  }
  for (int h = 0; h < 4; ++h) {
    SCOPED_TRACE(h);
    const plat::Picture& pic = taro::Picture1[size_t(h)];
    ASSERT_EQ(pic.height, 18);
    ASSERT_EQ(holders[h].size(), 18u);
    ASSERT_EQ(pic.width, h == 0 || h == 3 ? 8 : 7);
    for (int y = 0; y < 18; ++y) {
      ASSERT_EQ(holders[h][size_t(y)].size(), size_t(pic.width)) << "row " << y;
      for (int x = 0; x < pic.width; ++x) {
        EXPECT_EQ(pic.At(x, y), holders[h][size_t(y)][size_t(x)]) << x << ',' << y;
      }
    }
  }
}

TEST_F(BalloonTest, WindowsMadeAgainAfterAnUnloadStandAsWindowsInUse) {
  ShowBalloon("Good luck to examination...", 6000, 10590, 1);
  ShowBalloon("Ready...", 6000, 10590, 1);
  const std::string inUse = DescribeBalloon();
  const auto before = hb.Render().pixels;

  UnloadBalloon();
  EXPECT_EQ(frmL->Height(), 375);  // back to the design until the next show sizes it
  UnloadBalloon();
  ShowBalloon("Ready...", 6000, 10590, 1);
  EXPECT_EQ(DescribeBalloon(), inUse);
  EXPECT_EQ(hb.Render().pixels, before);
}

TEST_F(BalloonTest, ASecondShowClearsTheLongerTextBeforeIt) {
  ShowBalloon("Good luck to examination...", 6000, 10590, 1);
  ShowBalloon("GO!", 6000, 10590, 1);
  const auto& texts = St(frmC).surface->texts;
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "GO!");
  EXPECT_EQ(Geo(frmC).width, HeadlessBackend::MeasureText("GO!", kStripFont));
}

TEST_F(BalloonTest, FirstShowBuildsTheCapTableAgainWithTheSameValues) {
  // Without the power-on fill the first show fills the table itself.
  ShowBalloon("GO!", 6000, 10590, 1);
  const auto builtByShow = taro::aCapData;
  taro::aCapData = {};
  taro::BuildCapTable();
  EXPECT_EQ(builtByShow, taro::aCapData);
  EXPECT_NE(builtByShow, decltype(taro::aCapData){});

  // With it, a first show leaves the table as it was.
  taro::ResetGameState();
  taro::BuildCapTable();
  const auto atPowerOn = taro::aCapData;
  ShowBalloon("GO!", 6000, 10590, 1);
  EXPECT_EQ(taro::aCapData, atPowerOn);
}

TEST_F(BalloonTest, OnlyTheFirstShowOfARunParksTheWindowsOffScreen) {
  // The windows moved to -2000, -2000 pixels, in the order they got there.
  std::map<std::string, std::string> at;
  auto parked = [&] {
    std::vector<std::string> names;
    for (const auto& line : hb.log) {
      std::istringstream in(line);
      std::string what, name, x, y;
      in >> what >> name >> x >> y;
      if (what != "geometry") continue;
      const std::string place = x + "," + y;
      if (place == "-2000,-2000" && at[name] != place) names.push_back(name);
      at[name] = place;
    }
    hb.log.clear();
    return names;
  };
  hb.logging = true;
  ShowBalloon("Good luck to examination...", 6000, 10590, 1);
  EXPECT_EQ(parked(), (std::vector<std::string>{"frmL", "frmC", "frmR"}));
  EXPECT_TRUE(taro::bCapsReady);
  ShowBalloon("Ready...", 6000, 10590, 1);
  EXPECT_TRUE(parked().empty());
  UnloadBalloon();
  ShowBalloon("GO!", 6000, 10590, 1);
  EXPECT_TRUE(parked().empty());
  EXPECT_TRUE(taro::bCapsReady);
}

}  // namespace
