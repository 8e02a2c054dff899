// What a window paints, read back from the screen: the picture at its own size in its
// own colours, the line elements, the persistent text, and the cursors of its labels.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include "platform/api.h"
#include "platform/qt/resources.h"
#include "tests/qt/desktop.h"

namespace {

// Changes plat::Window objects and compares what the desktop then shows with the expected colours.
// Painting arrives only while events are pumped, so the window tests poll a telltale pixel with
// PumpUntil and then check the rest. Two colour layouts meet here: plat::Color keeps red in its
// low byte, while a grabbed QRgb is 0xAARRGGBB, so expected values go through Rgb or are written
// in the second form. The designs, pictures and cursor are static and so outlive the windows built
// from them. The font test needs no window and questions the font lookup directly.
constexpr plat::Color kBack = plat::RGB(0, 0, 128);
constexpr QRgb kBackRgb = 0xff000080;

// qRgb sets alpha to 255, so the result can be compared directly with an opaque screen pixel.
QRgb Rgb(plat::Color c) { return qRgb(plat::RedOf(c), plat::GreenOf(c), plat::BlueOf(c)); }

// Only the top left pixel of the area decides, so callers pass areas of 1 by 1.
bool Painted(const QRect& area, QRgb colour) {
  const QImage shot = desk::Grab(area);
  return shot.pixel(0, 0) == colour;
}

TEST(Drawing, PictureAtItsOwnSizeUnderTheLines) {
  // 0x00BBGGRR: the low byte is red.
  static const plat::Color pixels[] = {0x000000FF, 0x0000FF00, 0x00FF0000,
                                       0x00808000, 0x00FFFFFF, 0x00040404};
  static const plat::Picture picture{3, 2, pixels};
  const float tx = plat::Screen.TwipsPerPixelX(), ty = plat::Screen.TwipsPerPixelY();
  static plat::LineDesign lines[] = {
      {.x1 = 0, .y1 = 0, .x2 = 0, .y2 = 0, .color = plat::RGB(255, 255, 0), .widthPx = 1},
      {.x1 = 0, .y1 = 0, .x2 = 0, .y2 = 0, .color = plat::RGB(0, 255, 255), .widthPx = 2}};
  // The ends are worked out at run time from the screen's twips per pixel, before the window is
  // built from the design.
  lines[0].y1 = lines[0].y2 = 4 * ty;  // row 4, columns 0 to 4
  lines[0].x2 = 5 * tx;
  lines[1].x1 = lines[1].x2 = 6 * tx;  // columns 6 and 7, rows 1 to 3
  lines[1].y1 = 1 * ty;
  lines[1].y2 = 4 * ty;
  static const plat::WindowDesign design{
      .name = "pictured", .backColor = kBack, .picture = &picture, .lines = lines};
  plat::Window w(design);
  desk::ShowAt(w, 700, 400, 10, 6, 0);
  ASSERT_TRUE(desk::PumpUntil([] { return Painted(QRect(700, 400, 1, 1), 0xffff0000); }));
  // The red corner proves only that the picture's first pixel has arrived; the whole 10 by 6 area
  // is compared next.
  desk::PumpFor(50);
  const QImage shot = desk::Grab(QRect(700, 400, 10, 6));
  const QRgb yellow = 0xffffff00, cyan = 0xff00ffff;
  // One character per screen pixel, with '.' for the back colour. The picture's six letters fill
  // columns 0 to 2 of rows 0 and 1, so it is neither stretched nor repeated.
  const char* rows[] = {"RGB.......", "tWk...cc..", "......cc..", "......cc..", "yyyyy.....",
                        ".........."};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      QRgb expected = kBackRgb;
      switch (rows[y][x]) {
        case 'R': case 'G': case 'B': case 't': case 'W': case 'k':
          // Picture letters occur only where x < 3 and y < 2, which keeps the index within 0 to 5:
          // 'k' at 2,1 gives 1 * 3 + 2 = 5, the colour 0x00040404.
          expected = Rgb(pixels[(y * 3) + x]);
          break;
        case 'y': expected = yellow; break;
        case 'c': expected = cyan; break;
      }
      EXPECT_EQ(shot.pixel(x, y), expected) << "at " << x << "," << y;
    }

  // A line moved to new end points leaves its old place.
  w.SetLine(0, 0, 5 * ty, 3 * tx, 5 * ty);
  ASSERT_TRUE(desk::PumpUntil([] { return Painted(QRect(700, 405, 1, 1), yellow); }));
  EXPECT_TRUE(Painted(QRect(700, 404, 1, 1), kBackRgb));
  EXPECT_TRUE(Painted(QRect(703, 405, 1, 1), kBackRgb));  // the last point stays out
}

TEST(Drawing, BackColourAndPictureChangesShowAtOnce) {
  static const plat::Color pixels[] = {0x000000FF};
  static const plat::Picture picture{1, 1, pixels};
  static const plat::WindowDesign design{.name = "frmDot", .backColor = kBack};
  plat::Window w(design);
  w.CreateNative();
  desk::Place(w, 720, 400, 3, 3);
  w.Show();
  // The far corner of the 3 by 3 window is watched because the 1 by 1 picture set later never
  // covers it.
  ASSERT_TRUE(desk::PumpUntil([] { return Painted(QRect(722, 402, 1, 1), kBackRgb); }));
  w.SetBackColor(plat::RGB(200, 200, 200));
  ASSERT_TRUE(desk::PumpUntil([] { return Painted(QRect(722, 402, 1, 1), qRgb(200, 200, 200)); }));
  w.SetPicture(&picture);
  ASSERT_TRUE(desk::PumpUntil([] { return Painted(QRect(720, 400, 1, 1), 0xffff0000); }));
  EXPECT_TRUE(Painted(QRect(721, 400, 1, 1), qRgb(200, 200, 200)));
}

// The strip of the balloon: as wide as its text, the text kept across repaints until the
// next clear.
TEST(Drawing, TextStaysUntilClearedAndFitsItsMeasure) {
  static const plat::Font gothic{"ＭＳ Ｐゴシック", 8.25f, false, 128};
  static const plat::WindowDesign design{.name = "frmC", .backColor = 0, .font = &gothic};
  plat::Window w(design);
  w.CreateNative();
  // The native window must exist before it can measure; this width is in pixels, the window's own
  // TextWidth in twips.
  const int width = w.Native()->TextWidth("GO!");
  ASSERT_GT(width, 10);
  ASSERT_LT(width, 40);
  EXPECT_FLOAT_EQ(w.TextWidth("GO!"), width * plat::Screen.TwipsPerPixelX());
  desk::Place(w, 200, 500, width, 15);
  w.Cls();
  w.SetCurrentY(40);
  w.SetForeColor(plat::RGB(0, 255, 0));
  // Printed while the window is still hidden, so the text must be kept until Show brings it up.
  w.Print("GO!");
  w.Show();
  auto lit = [](const QImage& shot, int x) {
    for (int y = 0; y < shot.height(); ++y)
      if (qGreen(shot.pixel(x, y)) > 96 && qRed(shot.pixel(x, y)) < 64) return true;
    return false;
  };
  const QRect strip(200, 500, width, 15);
  ASSERT_TRUE(desk::PumpUntil([&] { return lit(desk::Grab(strip), 1); }));
  desk::PumpFor(50);
  QImage shot = desk::Grab(strip);
  desk::Keep(desk::Grab(QRect(190, 490, width + 20, 35)), "text");
  EXPECT_TRUE(lit(shot, 0) || lit(shot, 1));                           // starts at the left edge
  // A measure wider than the text would leave these last columns dark.
  EXPECT_TRUE(lit(shot, width - 1) || lit(shot, width - 2) || lit(shot, width - 3));  // and ends at the right

  w.SetVisible(false);
  desk::PumpFor(100);
  // Nothing is printed again, so lit pixels here can come only from the kept text.
  w.Show();
  ASSERT_TRUE(desk::PumpUntil([&] { return lit(desk::Grab(strip), 1); }));

  w.Cls();
  ASSERT_TRUE(desk::PumpUntil([&] {
    const QImage s = desk::Grab(strip);
    for (int x = 0; x < width; ++x)
      if (lit(s, x)) return false;
    return true;
  }));
}

TEST(Fonts, MissingFacesGetInstalledOnesOfTheirKind) {
  struct Case {
    const char* face;
    const char* standIn;
  } cases[] = {{"ＭＳ Ｐゴシック", "IPAPGothic"},
               {"ＭＳ Ｐ明朝", "IPAPMincho"},
               {"Times New Roman", "Liberation Serif"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const QString face = QString::fromUtf8(c.face);
    if (QFontDatabase::hasFamily(face) || !QFontDatabase::hasFamily(c.standIn)) continue;
    EXPECT_EQ(plat::qt::ResolveFamily(face), QString(c.standIn));
    plat::qt::Resources resources;
    const plat::Font font{c.face, 9.75f, true, 0};
    // QFontInfo reports the font really matched, not the one requested, so this also covers the
    // step after the name lookup.
    const QFontInfo used(resources.FontOf(&font));
    EXPECT_EQ(used.family(), QString(c.standIn));
    EXPECT_TRUE(used.bold());
    EXPECT_NEAR(used.pointSizeF(), 9.75, 0.5);
  }
}

// The start panel's zones carry the hand cursor: the pointer over them shows its image.
TEST(Cursor, LabelShowsItsCursorWithItsHotSpot) {
  static plat::Color pixels[32 * 32];
  static uint8_t transparent[32 * 32];
  for (int i = 0; i < 32 * 32; ++i) {
    const int x = i % 32, y = i / 32;
    // The left half is white and the right half black, so a swapped or shifted image shows up in
    // the samples below.
    pixels[i] = x < 16 ? plat::RGB(255, 255, 255) : 0;
    transparent[i] = y >= 16;  // the lower half shows the screen
  }
  static const plat::Cursor hand{32, 32, pixels, transparent, 12, 1};
  static const plat::LabelDesign zone[] = {
      {.left = 0, .top = 0, .width = 300, .height = 300, .cursor = &hand}};
  static const plat::WindowDesign design{.name = "frmStart", .labels = zone};
  plat::Window w(design);
  desk::ShowAt(w, 800, 100, 40, 40);
  desk::PointerTo(805, 105);
  desk::CursorImage c;
  ASSERT_TRUE(desk::PumpUntil([&] {
    c = desk::CurrentCursor();
    return c.hotX == 12 && c.hotY == 1;
  })) << c.width << "x" << c.height << " hot " << c.hotX << "," << c.hotY;
  // The image may be larger than 32 by 32, so its own width serves as the row stride in `at`;
  // these checks keep the sampled points inside it.
  ASSERT_GE(c.width, 32);
  ASSERT_GE(c.height, 32);
  auto at = [&](int x, int y) { return c.argb[size_t(y) * size_t(c.width) + size_t(x)]; };
  EXPECT_EQ(at(3, 3), 0xffffffffu);
  EXPECT_EQ(at(20, 3), 0xff000000u);
  // Row 20 is in the transparent half, where only alpha counts: the shift drops the colour bits.
  EXPECT_EQ(at(3, 20) >> 24, 0u);
  // Off the zone the window's own cursor (the default arrow) is back.
  desk::PointerTo(900, 300);
  EXPECT_TRUE(desk::PumpUntil([] { return desk::CurrentCursor().hotX != 12; }));
}

}  // namespace
