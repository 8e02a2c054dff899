// Windows as the window system sees them: their kind, place, order and outline, and what
// their persistent surface shows.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/api.h"
#include "platform/types.h"
#include "platform/window.h"
#include "tests/win32/backend_fixture.h"

namespace {

using plat::Color;
using plat::Window;
using plat::WindowDesign;
using plat::WindowKind;
using win32test::Repaint;
using win32test::Settle;
using win32test::WindowPixel;

// Makes real windows through plat::Window, changes them, and asks Win32 for the styles,
// rectangles, stacking, regions and pixels that result. Tests get their windows from
// WindowTest::Make, which takes a place in pixels, while designs, Move and SetWidth take twips, 15
// to a pixel. After a change they let the window system catch up with Settle before they look; the
// test of the explosion's pass checks first without it, since the pause itself is what it tests.
// Colours have red in the low byte, as in COLORREF, so they compare directly with the pixels read
// back.
constexpr Color kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000, kBlack = 0,
                kWhite = 0x00FFFFFF, kTeal = 0x00808000;

using win32test::HwndOf;
HWND Hwnd(const Window& w) { return HwndOf(w); }

class WindowTest : public win32test::BackendTest {
 protected:
  // A window of the design, made and (unless told otherwise) shown at a pixel place.
  Window& Make(const WindowDesign& design, int32_t x, int32_t y, bool show = true) {
    // Held by pointer, so the references Make has handed out stay good when a later Make grows the
    // vector.
    windows_.push_back(std::make_unique<Window>(design));
    Window& w = *windows_.back();
    w.CreateNative();
    // Pixels to twips: 200 becomes 3000. The move comes before Show, so the window first appears
    // at its final place.
    w.Move(float(x * 15), float(y * 15));
    if (show) w.Show();
    Settle();
    return w;
  }
  // Destroyed with the fixture object, after the test body has returned and its local designs are
  // gone.
  std::vector<std::unique_ptr<Window>> windows_;
};

TEST_F(WindowTest, KindsTakeTheirFramesAndStayOutOfTheTaskbar) {
  const WindowDesign sprite{.name = "sprite", .width = 300, .height = 150};
  const WindowDesign dialog{.name = "dialog", .kind = WindowKind::kDialog, .width = 3945,
                            .height = 1125, .caption = "バージョン情報"};
  HWND s = Hwnd(Make(sprite, 100, 100));
  const LONG_PTR style = GetWindowLongPtrW(s, GWL_STYLE), ex = GetWindowLongPtrW(s, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME; the masked value must be zero, so
  // not even a part of a frame is allowed.
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(ex & (WS_EX_TOPMOST | WS_EX_APPWINDOW));
  EXPECT_NE(GetActiveWindow(), s) << "showing a sprite must not activate it";
  // Owned by a window never shown, so that no taskbar gives it a button.
  HWND owner = GetWindow(s, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_FALSE(IsWindowVisible(owner));

  Window& dw = Make(dialog, 0, 0, false);
  HWND d = Hwnd(dw);
  const LONG_PTR dstyle = GetWindowLongPtrW(d, GWL_STYLE);
  // Compared with the whole mask, since a test for non-zero would already pass with WS_BORDER
  // alone.
  EXPECT_EQ(dstyle & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_FALSE(dstyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  EXPECT_TRUE(GetWindowLongPtrW(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(GetWindow(d, GW_OWNER), owner) << "an owned window has no taskbar button";
  // The design gives the caption as a narrow string; reading it back wide shows that it was
  // converted and not widened byte by byte.
  wchar_t caption[32] = {};
  GetWindowTextW(d, caption, 32);
  EXPECT_STREQ(caption, L"バージョン情報");
  // The design's size is that of the client area, with the frame added around it: 1125 twips high
  // gives 75 pixels inside.
  RECT client;
  GetClientRect(d, &client);
  EXPECT_EQ(client.right, 263);  // 3945 twips at 15 a pixel
  EXPECT_EQ(client.bottom, 75);
}

TEST_F(WindowTest, HiddenWindowsAreNeverShown) {
  const WindowDesign menuOwner{.name = "owner", .kind = WindowKind::kHidden, .width = 1620,
                               .height = 75};
  Window& w = Make(menuOwner, 10, 10);
  w.SetVisible(true);
  Settle();
  // Visible gives what the program asked for, and it stays true; the kind alone keeps the native
  // window off the screen, through both the Show in Make and the SetVisible here.
  EXPECT_TRUE(w.Visible());
  EXPECT_FALSE(IsWindowVisible(Hwnd(w)));
}

TEST_F(WindowTest, SpritesStandAtTheirPixelsAndRaiseAboveEachOther) {
  const WindowDesign sprite{.name = "sprite", .width = 480, .height = 480, .backColor = kBlue};
  Window& a = Make(sprite, 200, 300);
  RECT r;
  GetWindowRect(Hwnd(a), &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 300);
  EXPECT_EQ(r.right - r.left, 32);
  EXPECT_EQ(r.bottom - r.top, 32);
  // 150 twips are 10 pixels, so the window now covers columns 200 to 209.
  a.SetWidth(150);  // keeps its top-left corner
  GetWindowRect(Hwnd(a), &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.right - r.left, 10);

  Window& b = Make(sprite, 205, 305);
  // In both windows: a, now narrowed, reaches column 209, and b starts at 205, 305. The later
  // window lies on top until a is shown again.
  const POINT overlap{207, 307};
  EXPECT_EQ(WindowFromPoint(overlap), Hwnd(b));
  a.Show();
  Settle();
  EXPECT_EQ(WindowFromPoint(overlap), Hwnd(a));
  // The raise must come from the order among ordinary windows; a topmost style would also pass the
  // check above, but would hold the sprite over other programs.
  EXPECT_FALSE(GetWindowLongPtrW(Hwnd(a), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// Reads the screen's own DC, so it gives the colour of whichever window is uppermost at that
// point, where WindowPixel is asked about one given window.
COLORREF ScreenPixel(int32_t x, int32_t y) {
  HDC dc = GetDC(nullptr);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(nullptr, dc);
  return c;
}

// The balloon's ends move into the place where the strip still stands, and the strip then
// moves on: what shows there afterwards must be the end's own look.
TEST_F(WindowTest, WindowMovedUnderAnotherShowsItselfOnceUncovered) {
  const WindowDesign red{.name = "red", .width = 150, .height = 150, .backColor = kRed};
  const WindowDesign blue{.name = "blue", .width = 150, .height = 150, .backColor = kBlue};
  Window& a = Make(red, 700, 100);
  Window& b = Make(blue, 750, 100);
  EXPECT_EQ(ScreenPixel(755, 105), kBlue);
  // b was made later and stands above a, so a lands wholly hidden beneath it. Its pixels come into
  // view only when b leaves for column 800, and nothing of b may remain there.
  a.Move(750 * 15, 100 * 15);
  b.Move(800 * 15, 100 * 15);
  Settle();
  EXPECT_EQ(ScreenPixel(755, 105), kRed);
  EXPECT_EQ(ScreenPixel(805, 105), kBlue);
}

// As the explosion's pass does it: sprites moved and recoloured, then the pass's pause.
// The pause paints them, with nothing left for a pump to paint (the pump lies outside the
// loop's pacing); one that was hidden meanwhile shows its new look once shown.
TEST_F(WindowTest, APassOfMovesIsPaintedWithinItsPauseAndLeavesNothingForThePump) {
  const WindowDesign dot{.name = "dot", .width = 150, .height = 150, .backColor = kWhite};
  std::vector<Window*> dots;
  // Ten pixels wide and twenty apart, so the dots never overlap, neither here nor after each has
  // moved by 10 across and 20 down.
  for (int32_t i = 0; i < 3; ++i) dots.push_back(&Make(dot, 300 + 20 * i, 500));
  Window& hidden = Make(dot, 400, 500);
  hidden.SetVisible(false);
  Settle();
  const std::array<Color, 3> looks{kRed, kGreen, kTeal};
  for (int32_t i = 0; i < 3; ++i) {
    dots[size_t(i)]->Move(float((310 + 20 * i) * 15), 520 * 15);
    dots[size_t(i)]->SetBackColor(looks[size_t(i)]);
  }
  hidden.Move(420 * 15, 520 * 15);
  hidden.SetBackColor(kBlue);
  // No Settle stands between the changes and the checks below, so whatever they find was painted
  // within this pause.
  plat::Sleep(1);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const HWND hwnd = Hwnd(*dots[size_t(i)]);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 310 + 20 * i);
    EXPECT_EQ(r.top, 520);
    EXPECT_EQ(r.right - r.left, 10);  // a move keeps the size
    // Without a rectangle to fill, the call only tells whether an update region is pending, and
    // FALSE keeps it from erasing the background itself.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "a paint is left for the pump";
    EXPECT_EQ(WindowPixel(hwnd, 5, 5), looks[size_t(i)]);
  }
  win32test::Backend().Pump();
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ScreenPixel(315 + 20 * i, 525), looks[size_t(i)]);
  // The hidden window now stands at 420, 520, so this is a point inside it; blue here would mean
  // it was painted while hidden.
  EXPECT_NE(ScreenPixel(425, 525), kBlue);
  hidden.SetVisible(true);
  Settle();
  EXPECT_EQ(ScreenPixel(425, 525), kBlue);
}

TEST_F(WindowTest, OutlineCutsTheWindowUntilItIsTakenAway) {
  const WindowDesign sprite{.name = "sprite", .width = 150, .height = 150, .backColor = kRed};
  Window& w = Make(sprite, 400, 100);
  HWND h = Hwnd(w);
  // Two rectangles that overlap: the window keeps their union.
  ASSERT_TRUE(w.ApplyOutline(std::vector<plat::Rect>{{2, 0, 5, 10}, {0, 8, 10, 10}}));
  Settle();
  HRGN expected = CreateRectRgn(2, 0, 5, 10);
  HRGN part = CreateRectRgn(0, 8, 10, 10);
  CombineRgn(expected, expected, part, RGN_OR);
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first. The
  // copy belongs to the test and is deleted at the end with the other two.
  HRGN now = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(h, now), ERROR);
  EXPECT_TRUE(EqualRgn(now, expected));
  EXPECT_EQ(WindowFromPoint(POINT{403, 102}), h);
  // Column 1, row 2 of the window: left of the first rectangle, which starts at column 2, and
  // above the second, which starts at row 8.
  EXPECT_NE(WindowFromPoint(POINT{401, 102}), h) << "outside its outline it takes no input";
  EXPECT_EQ(WindowPixel(h, 3, 2), kRed);
  ASSERT_TRUE(w.ApplyOutline(std::nullopt));
  Settle();
  EXPECT_EQ(GetWindowRgn(h, now), ERROR) << "no region: the whole rectangle";
  EXPECT_EQ(WindowFromPoint(POINT{401, 102}), h);
  DeleteObject(now);
  DeleteObject(part);
  DeleteObject(expected);
}

TEST_F(WindowTest, SurfaceShowsBackgroundUnderThePictureAtItsOwnSize) {
  // Two rows of four, the top row first: column 2 of row 0 is entry 2, blue, and column 3 of row 1
  // is entry 3 + 1 * 4 = 7, red.
  const std::array<Color, 8> pixels{kRed, kGreen, kBlue, kWhite, kWhite, kBlue, kGreen, kRed};
  const plat::Picture picture{4, 2, pixels.data()};
  const WindowDesign design{.name = "panel", .width = 150, .height = 90, .backColor = kTeal,
                            .picture = &picture};
  Window& w = Make(design, 500, 200);
  HWND h = Hwnd(w);
  EXPECT_EQ(WindowPixel(h, 0, 0), kRed);
  EXPECT_EQ(WindowPixel(h, 2, 0), kBlue);
  EXPECT_EQ(WindowPixel(h, 3, 1), kRed);
  // The first column right of the four-pixel picture; the window is 10 by 6 pixels, so a stretched
  // picture would cover it.
  EXPECT_EQ(WindowPixel(h, 4, 0), kTeal) << "pictures are not stretched";
  EXPECT_EQ(WindowPixel(h, 9, 5), kTeal);
  w.SetBackColor(kBlack);
  w.SetPicture(nullptr);
  Settle();
  // Red from the picture before; with the picture gone, the new background must show through.
  EXPECT_EQ(WindowPixel(h, 0, 0), kBlack);
}

// Pixels of a colour in the window's client area.
int CountPixels(HWND h, COLORREF c) {
  RECT r;
  GetClientRect(h, &r);
  int n = 0;
  HDC dc = GetDC(h);
  // The client rectangle starts at 0, 0, so right and bottom are its size. Only exact matches
  // count: a blended pixel at the edge of a smoothed letter does not.
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) n += GetPixel(dc, x, y) == c;
  ReleaseDC(h, dc);
  return n;
}

TEST_F(WindowTest, PrintedTextStaysAcrossRepaintsUntilCleared) {
  // Static, so the font outlives the window, which the fixture destroys only after this body has
  // returned.
  static const plat::Font font{"ＭＳ Ｐゴシック", 8.25f, false, 128};
  const WindowDesign strip{.name = "strip", .width = 900, .height = 300, .backColor = kBlack,
                           .font = &font};
  Window& w = Make(strip, 300, 400);
  HWND h = Hwnd(w);
  w.Cls();
  w.SetForeColor(kGreen);
  w.Print("GO!");
  Settle();
  const int green = CountPixels(h, kGreen);
  // Without a lower bound the comparisons below would also hold for a text that was never drawn,
  // with 0 equal to 0.
  EXPECT_GT(green, 10);
  Repaint(h);
  EXPECT_EQ(CountPixels(h, kGreen), green);
  w.SetBackColor(0x00202020);  // a new background keeps what was printed
  Settle();
  EXPECT_EQ(CountPixels(h, kGreen), green);
  w.Cls();
  Settle();
  EXPECT_EQ(CountPixels(h, kGreen), 0);
  // Painted once more, to show that the text is gone from what repaints draw from and not just
  // from the screen.
  Repaint(h);
  EXPECT_EQ(CountPixels(h, kGreen), 0);
}

TEST_F(WindowTest, TextIsMeasuredInTheWindowsFont) {
  static const plat::Font small{"Times New Roman", 8.25f, false, 0};
  static const plat::Font large{"Times New Roman", 16.5f, true, 0};
  const WindowDesign a{.name = "a", .width = 300, .height = 300, .font = &small};
  const WindowDesign b{.name = "b", .width = 300, .height = 300, .font = &large};
  Window& wa = Make(a, 0, 0, false);
  Window& wb = Make(b, 0, 0, false);
  plat::NativeWindow& na = *wa.Native();
  plat::NativeWindow& nb = *wb.Native();
  const int32_t go = na.TextWidth("GO!");
  EXPECT_GT(go, 0);
  EXPECT_EQ(na.TextWidth(""), 0);
  // Widths add up exactly: no margin is added per call and nothing is lost where the two halves
  // meet.
  EXPECT_EQ(na.TextWidth("GO!GO!"), 2 * go);
  EXPECT_GT(nb.TextWidth("GO!"), go);
  EXPECT_GT(nb.TextHeight(), na.TextHeight());
  // 8.25 * 96 / 72 = 11 pixels for the font's size; a line may be higher than that, hence a lower
  // bound.
  EXPECT_GE(na.TextHeight(), 11);  // 8.25 points at 96 dpi
  EXPECT_GT(na.TextWidth("よけ"), 0);
}

TEST_F(WindowTest, LinesAreDrawnOnTopWhereTheyAreSet) {
  // Ends are in twips: 15 down is pixel row 1 and 75 is row 5, the rows read below. The last flag
  // of the second line makes its own colour give way to the system's.
  static const std::array<plat::LineDesign, 2> lines{{
      {0, 15, 150, 15, 0x00C0C0C0, 1},
      {0, 75, 150, 75, 0x000000FF, 1, true},  // the system's text colour, not red
  }};
  const std::array<Color, 1> white{kWhite};
  static const plat::Picture dot{1, 1, white.data()};
  const WindowDesign design{.name = "lined", .width = 150, .height = 150, .backColor = kBlack,
                            .picture = &dot, .lines = lines};
  Window& w = Make(design, 600, 500);
  HWND h = Hwnd(w);
  EXPECT_EQ(WindowPixel(h, 4, 1), 0x00C0C0C0u);
  EXPECT_EQ(WindowPixel(h, 4, 5), GetSysColor(COLOR_WINDOWTEXT));
  w.SetLine(0, 0, 0, 150, 0);  // over the picture's pixel at the top-left
  Settle();
  EXPECT_EQ(WindowPixel(h, 0, 0), 0x00C0C0C0u);
  EXPECT_EQ(WindowPixel(h, 4, 1), kBlack);
}

}  // namespace
