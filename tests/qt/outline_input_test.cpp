// Outlines and mouse input on a real X server: a shaped sprite shows exactly the pixels of
// its outline, and presses outside it fall through to the window beneath.
#include <gtest/gtest.h>

#include "platform/api.h"
#include "tests/qt/desktop.h"

namespace {

using desk::Event;
using desk::Events;

constexpr plat::Color kGreen = plat::RGB(0, 255, 0), kBlue = plat::RGB(0, 0, 255);
// QRgb is laid out as 0xAARRGGBB, so the opaque alpha byte is part of each pixel comparison with a
// grabbed image.
constexpr QRgb kGreenRgb = 0xff00ff00, kBlueRgb = 0xff0000ff;

// Grabs the area afresh on each call and stops at the first pixel of exactly this colour. A true
// result means only that painting has reached the screen somewhere in the area, so tests that
// count pixels pump a little longer before taking their own grab.
bool Shows(const QRect& area, QRgb colour) {
  const QImage shot = desk::Grab(area);
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) == colour) return true;
  return false;
}

class OutlineTest : public testing::Test {
 protected:
  // The event list is shared by all tests, so it is emptied here to let each test index its own
  // events from 0.
  void SetUp() override { Events().clear(); }
};

TEST_F(OutlineTest, ShowsExactlyTheOutlineAndTakesPressesOnlyInside) {
  static const plat::WindowDesign backdropDesign{.name = "backdrop", .backColor = kBlue,
                                                 .mouseDown = desk::Down<100>};
  static const plat::WindowDesign figureDesign{.name = "figure", .backColor = kGreen,
                                               .mouseDown = desk::Down<-1>};
  plat::Window backdrop(backdropDesign), figure(figureDesign);
  backdrop.CreateNative();
  figure.CreateNative();
  // The backdrop reaches 10 pixels past the figure on every side, so any pixel of the figure's 32
  // by 32 square that the outline leaves out must show blue and not the desktop.
  desk::Place(backdrop, 190, 190, 52, 52);
  desk::Place(figure, 200, 200, 32, 32);

  const std::vector<uint8_t> record = desk::Record(desk::kStandingFigure);
  // In the Win32 region data layout this is a 32-byte header and 20 rectangles of 16 bytes: 32 +
  // 20 * 16 = 352.
  ASSERT_EQ(record.size(), 352u);
  plat::RegionHandle outline =
      plat::ExtCreateRegion(&desk::kIdentity, uint32_t(record.size()), record.data());
  ASSERT_NE(outline, nullptr);
  ASSERT_NE(plat::SetWindowRgn(figure.hWnd(), outline, true), 0);
  // The order matters: Show raises a window, so the figure has to be shown last to lie above the
  // backdrop.
  backdrop.Show();
  figure.Show();
  const QRect area(200, 200, 32, 32);
  // Both colours are awaited because green alone would also appear if the figure were still an
  // unshaped square, and blue alone before it was mapped at all.
  ASSERT_TRUE(desk::PumpUntil([&] { return Shows(area, kGreenRgb) && Shows(area, kBlueRgb); }));
  desk::PumpFor(100);

  const QImage shot = desk::Grab(area);
  desk::Keep(desk::Grab(QRect(180, 180, 72, 72)), "outline");
  int green = 0, wrong = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = desk::InRects(desk::kStandingFigure, x, y);
      const QRgb expected = inside ? kGreenRgb : kBlueRgb;
      // Green pixels are counted wherever they lie, while `wrong` checks each position. The fixed
      // total of 207 also catches a change in the figure's rectangles, which `wrong` would miss
      // because its expectation comes from those same rectangles.
      green += shot.pixel(x, y) == kGreenRgb;
      if (shot.pixel(x, y) != expected) ++wrong;
    }
  EXPECT_EQ(green, 207);
  EXPECT_EQ(wrong, 0);

  // Row 0 of the outline holds columns 7 to 9 only: column 0 belongs to the backdrop.
  desk::Click(200, 200);
  ASSERT_TRUE(desk::WaitForEvents(1));
  EXPECT_EQ(Events()[0].element, 100);
  // Positions are relative to the window that takes the press: 200 - 190 = 10 pixels into the
  // backdrop, but 208 - 200 = 8 into the figure below.
  EXPECT_FLOAT_EQ(Events()[0].x, 10 * plat::Screen.TwipsPerPixelX());
  desk::Click(208, 200);
  ASSERT_TRUE(desk::WaitForEvents(2));
  EXPECT_EQ(Events()[1].element, -1);
  EXPECT_FLOAT_EQ(Events()[1].x, 8 * plat::Screen.TwipsPerPixelX());
  EXPECT_FLOAT_EQ(Events()[1].y, 0);
  // Between the legs (row 25, column 8) lies outside too.
  desk::Click(208, 225);
  ASSERT_TRUE(desk::WaitForEvents(3));
  EXPECT_EQ(Events()[2].element, 100);
}

TEST_F(OutlineTest, OutlineBeyondTheWindowIsCutByItsSize) {
  static const plat::WindowDesign design{.name = "cap", .backColor = kGreen};
  plat::Window cap(design);
  cap.CreateNative();
  desk::Place(cap, 300, 200, 8, 18);
  // Right and bottom are exclusive, so this covers columns 1 to 120 and rows 1 to 269, far more
  // than the 8 by 18 window.
  const std::vector<plat::Rect> rects = {{1, 1, 121, 270}};
  const std::vector<uint8_t> record = desk::Record(rects);
  ASSERT_NE(plat::SetWindowRgn(cap.hWnd(),
                               plat::ExtCreateRegion(&desk::kIdentity, uint32_t(record.size()),
                                                     record.data()),
                               true),
            0);
  cap.Show();
  // The grab leaves at least 10 pixels around the window, so green spilling past its edges would
  // be counted too.
  const QRect area(290, 190, 30, 40);
  ASSERT_TRUE(desk::PumpUntil([&] { return Shows(area, kGreenRgb); }));
  desk::PumpFor(50);
  const QImage shot = desk::Grab(area);
  int green = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) green += shot.pixel(x, y) == kGreenRgb;
  // Columns 1 to 7 and rows 1 to 17 remain: the outline cuts away column 0 and row 0, the window's
  // size cuts the rest.
  EXPECT_EQ(green, 7 * 17);
}

TEST_F(OutlineTest, RegionCallsFollowTheirHandles) {
  const std::vector<uint8_t> record = desk::Record(desk::kStandingFigure);
  plat::RegionHandle r =
      plat::ExtCreateRegion(&desk::kIdentity, uint32_t(record.size()), record.data());
  ASSERT_NE(r, nullptr);
  // `head` is the single pixel (8, 0). `across` is the whole of row 25, which is only partly
  // inside the outline, so any overlap is enough for RectInRegion.
  const plat::Rect head{8, 0, 9, 1}, beside{0, 0, 5, 2}, across{0, 25, 32, 26};
  EXPECT_TRUE(plat::RectInRegion(r, &head));
  EXPECT_FALSE(plat::RectInRegion(r, &beside));
  EXPECT_TRUE(plat::RectInRegion(r, &across));
  EXPECT_TRUE(plat::DeleteObject(r));
  EXPECT_FALSE(plat::DeleteObject(r));  // already released
  EXPECT_EQ(plat::ExtCreateRegion(&desk::kIdentity, 0, record.data()), nullptr);
}

// Presses on labels reach their handlers with the button and shift state; a click needs
// the left button pressed and released on the same element.
TEST_F(OutlineTest, LabelsTakeTheirPressesAndClicks) {
  // Label sizes are in twips: at 15 twips per pixel, 450 is 30 pixels. The labels then take
  // columns 0 to 29 and 30 to 59 of the 70-pixel window, leaving 60 to 69 bare, so x 410, 440 and
  // 465 hit label 0, label 1 and the window itself.
  static const plat::LabelDesign labels[] = {
      {.left = 0, .top = 0, .width = 450, .height = 450, .mouseDown = desk::Down<0>,
       .click = desk::Clicked<0>},
      {.left = 450, .top = 0, .width = 450, .height = 450, .mouseDown = desk::Down<1>,
       .click = desk::Clicked<1>}};
  static const plat::WindowDesign design{.name = "zones", .backColor = kGreen,
                                         .mouseDown = desk::Down<-1>,
                                         .click = desk::Clicked<-1>, .labels = labels};
  plat::Window w(design);
  w.CreateNative();
  desk::Place(w, 400, 300, 70, 30);
  w.Show();
  ASSERT_TRUE(desk::PumpUntil([] { return Shows(QRect(460, 300, 10, 30), kGreenRgb); }));

  struct Case {
    int x, button;
    const char* modifier;
    int element;
    int16_t shift;
    bool click;
  } cases[] = {
      {410, 1, nullptr, 0, 0, true},     {440, 3, nullptr, 1, 0, false},
      {410, 2, nullptr, 0, 0, false},    {410, 1, "shift", 0, 1, true},
      {440, 1, "ctrl", 1, 2, true},      {465, 1, nullptr, -1, 0, true},
  };
  // Indexed by the X button number given to the click (1 left, 2 middle, 3 right); entry 0 is only
  // filler.
  const int16_t button[] = {0, plat::kLeftButton, plat::kMiddleButton, plat::kRightButton};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " button " << c.button);
    Events().clear();
    desk::Click(c.x, 310, c.button, c.modifier);
    ASSERT_TRUE(desk::WaitForEvents(c.click ? 2 : 1));
    // The wait above ends as soon as the expected count is reached, so this pause gives a surplus
    // event, such as a click from the right button, time to arrive before the exact count is
    // checked.
    desk::PumpFor(50);
    ASSERT_EQ(Events().size(), c.click ? 2u : 1u);
    EXPECT_EQ(Events()[0].kind, Event::kDown);
    EXPECT_EQ(Events()[0].element, c.element);
    EXPECT_EQ(Events()[0].button, button[c.button]);
    EXPECT_EQ(Events()[0].shift, c.shift);
    // Positions are the window's own, also on a label.
    EXPECT_FLOAT_EQ(Events()[0].x, float(c.x - 400) * plat::Screen.TwipsPerPixelX());
    EXPECT_FLOAT_EQ(Events()[0].y, 10 * plat::Screen.TwipsPerPixelY());
    if (c.click) {
      EXPECT_EQ(Events()[1].kind, Event::kClick);
      EXPECT_EQ(Events()[1].element, c.element);
    }
  }

  // Pressed on one zone and released on the other: no click.
  Events().clear();
  // Press and release are sent separately so the pointer can move from label 1 (column 40) to
  // label 0 (column 10) with the button held.
  desk::PointerTo(440, 310);
  desk::Run("xdotool mousedown 1");
  desk::PointerTo(410, 310);
  desk::Run("xdotool mouseup 1");
  ASSERT_TRUE(desk::WaitForEvents(1));
  desk::PumpFor(100);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].element, 1);
}

TEST_F(OutlineTest, DisabledWindowTakesNoInput) {
  static const plat::WindowDesign design{.name = "dot", .backColor = kGreen, .enabled = false,
                                         .mouseDown = desk::Down<-1>,
                                         .click = desk::Clicked<-1>};
  plat::Window w(design);
  w.CreateNative();
  desk::Place(w, 500, 100, 20, 20);
  w.Show();
  ASSERT_TRUE(desk::PumpUntil([] { return Shows(QRect(500, 100, 20, 20), kGreenRgb); }));
  desk::Click(510, 110);
  // There is no event to wait for, so a fixed time must pass before an empty list means anything.
  desk::PumpFor(200);
  EXPECT_TRUE(Events().empty());
}

// A handler that unloads the very window it was called from must not bring it down.
plat::Form<>* g_selfUnloading = nullptr;

TEST_F(OutlineTest, HandlerMayUnloadItsOwnWindow) {
  // The press handler records nothing itself, so any entry in the event list would be the click
  // handler's 7.
  static const plat::WindowDesign design{
      .name = "selfUnloading", .backColor = kGreen,
      .mouseDown = [](int16_t, int16_t, float, float) { g_selfUnloading->Unload(); },
      .click = desk::Clicked<7>};
  plat::Form<> form(design);
  g_selfUnloading = &form;
  desk::Place(*form, 600, 100, 20, 20);
  form->Show();
  ASSERT_TRUE(desk::PumpUntil([] { return Shows(QRect(600, 100, 20, 20), kGreenRgb); }));
  // Counted while the form is still loaded, so unloading it must lower the number by exactly one.
  const size_t live = desk::Backend().LiveWindowCount();
  desk::Click(610, 110);
  ASSERT_TRUE(desk::PumpUntil([] { return !g_selfUnloading->Loaded(); }));
  // The window is already unloaded, but the button's release and any deferred deletion still need
  // the event loop to run before the counts are checked.
  desk::PumpFor(100);
  EXPECT_EQ(desk::Backend().LiveWindowCount(), live - 1);
  EXPECT_EQ(desk::Backend().PendingDeletions(), 0u);
  EXPECT_TRUE(Events().empty());  // its release found no window to click
  EXPECT_FALSE(Shows(QRect(600, 100, 20, 20), kGreenRgb));
}

}  // namespace
