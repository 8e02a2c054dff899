// The speech balloon: a left end, a centre strip that carries the text, and a right end,
// each its own window, standing side by side above a point.
#include "balloon/balloon.h"

namespace taro {
namespace {

constexpr plat::Color kSilver = 0x00C0C0C0;
constexpr plat::Color kTextGreen = 0x0000FF00;

const plat::Font kStripFont{.face = "ＭＳ Ｐゴシック", .points = 8.25f, .bold = false, .charset = 128};

// Both lines are placed on every show; the design only gives them their look.
const plat::LineDesign kStripLines[] = {
    {.x1 = 0, .y1 = 0, .x2 = 5640, .y2 = 0, .color = kSilver, .widthPx = 1},      // Line1
    {.x1 = 0, .y1 = 592, .x2 = 5640, .y2 = 592, .color = kSilver, .widthPx = 1},  // Line2
};
constexpr int32_t kLine1 = 0, kLine2 = 1;

const plat::WindowDesign kLDesign{
    .name = "frmL", .left = 15, .top = 9180, .width = 1575, .height = 375};
const plat::WindowDesign kCDesign{.name = "frmC",
                                  .left = 1440,
                                  .top = 12735,
                                  .width = 5640,
                                  .height = 600,
                                  .backColor = 0x00000000,
                                  .font = &kStripFont,
                                  .lines = kStripLines};
const plat::WindowDesign kRDesign{
    .name = "frmR", .left = 135, .top = 10680, .width = 1575, .height = 390};

constexpr double kEndHeight = 270;  // both ends, in twips
constexpr float kStripHeight = 220;
constexpr double kStripDrop = 10;   // the strip starts this far below the ends' top
constexpr float kLine2Lift = 8;     // Line2 lies this far above the strip's bottom
constexpr float kTextTop = 40;
constexpr float kOffScreen = -30000;

// What each end takes for a kind: holder, height, width, cap.
struct EndDress {
  int picture;
  float height, width;
  int32_t cap;
};
constexpr EndDress kLeftEnd[2] = {{0, 270, 120, 0}, {2, 270, 105, 2}};
constexpr EndDress kRightEnd[2] = {{1, 270, 105, 1}, {3, 270, 120, 3}};

void Dress(plat::Window& end, const EndDress& d) {
  end.SetPicture(&Picture1[size_t(d.picture)]);
  end.SetHeight(d.height);
  end.SetWidth(d.width);
  ShapeCap(d.cap, end);
}

}  // namespace

plat::Form<> frmL(kLDesign), frmC(kCDesign), frmR(kRDesign);
bool bCapsReady = false;

void ShowBalloon(std::string_view text, double x, double y, int16_t kind) {
  if (!bCapsReady) {
    // Parked off the screen so that their first sizing and shaping never shows.
    frmL->Move(kOffScreen, kOffScreen);
    frmC->Move(kOffScreen, kOffScreen);
    frmR->Move(kOffScreen, kOffScreen);
    BuildCapTable();
    bCapsReady = true;
  }

  plat::Window& c = *frmC;
  c.Cls();

  y -= kEndHeight;

  c.SetWidth(c.TextWidth(text));
  c.SetHeight(kStripHeight);

  c.SetCurrentY(kTextTop);
  c.SetForeColor(kTextGreen);
  c.Print(text);

  plat::Window& l = *frmL;
  Dress(l, kLeftEnd[kind]);
  plat::Window& r = *frmR;
  Dress(r, kRightEnd[kind]);

  if (kind == 1) x -= double(c.Width() + l.Width());

  c.SetLine(kLine1, 0, 0, c.Width(), 0);
  c.SetLine(kLine2, 0, c.Height() - kLine2Lift, c.Width(), c.Height() - kLine2Lift);

  l.Move(float(x), float(y));
  c.Move(float(x + double(l.Width())), float(y + kStripDrop));
  r.Move(float(x + double(l.Width()) + double(c.Width())), float(y));

  l.Show();
  c.Show();
  r.Show();
}

}  // namespace taro
