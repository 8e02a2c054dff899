// A sprite the toolkit paints, after moves of our own whose echoes the toolkit
// never hears: painted, resized, shaped, hit and shown again exactly where the
// server has it, and placed there in the toolkit's own idea too.
#include <gtest/gtest.h>

#include <array>

#include <QGuiApplication>
#include <QImage>
#include <xcb/xcb.h>

#include "platform/api.h"
#include "tests/qt/desktop.h"

namespace {
using desk::Events;
int Wrong(const QRect& area, QRgb colour) {
  const QImage shot = desk::Grab(area);
  int wrong = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) wrong += shot.pixel(x, y) != colour;
  return wrong;
}
bool All(const QRect& area, QRgb c) { return Wrong(area, c) == 0; }

// The requests sent on the toolkit's connection so far, by its sequence number.
unsigned Sent() {
  auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x ? x->connection() : nullptr;
  return c ? xcb_no_operation(c).sequence : 0;
}

// Waits until the server has carried out every request the toolkit's connection sent.
void ServerCaughtUp() {
  auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (xcb_connection_t* c = x ? x->connection() : nullptr)
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Where the toolkit itself believes the window stands.
QRect ToolkitPlace(const plat::Window& w) {
  const QWidget& widget = desk::WidgetOf(w);
  return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

TEST(OwnMoves, AToolkitPaintedSpriteStaysRightAfterMovesOfOurOwn) {
  static const plat::Color pixels[] = {0x000000FF};
  static const plat::Picture picture{1, 1, pixels};
  static const plat::WindowDesign backdropDesign{
      .name = "backdrop", .backColor = plat::RGB(0, 0, 255), .mouseDown = desk::Down<100>};
  static const plat::WindowDesign design{.name = "pictured",
                                         .backColor = plat::RGB(0, 255, 0),
                                         .picture = &picture,
                                         .mouseDown = desk::Down<1>};
  plat::Window backdrop(backdropDesign);
  desk::ShowAt(backdrop, 80, 80, 400, 300, 0);
  plat::Window w(design);
  desk::ShowAt(w, 100, 100, 20, 20, 0);
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(101, 101, 19, 19), 0xff00ff00); }));
  desk::PumpFor(100);
  const int tx = int(plat::Screen.TwipsPerPixelX());
  {
    // A move is one request: the toolkit, told each place, asks nothing after the echo
    // of one (coordinates, frame margins). The marks between them are requests too.
    const unsigned before = Sent();
    for (int i = 1; i <= 20; ++i) {
      desk::Place(w, 100 + 10 * i, 100 + 5 * i, 20, 20);
      EXPECT_EQ(ToolkitPlace(w), QRect(100 + 10 * i, 100 + 5 * i, 20, 20)) << i;
      desk::PumpFor(20);
    }
    desk::PumpFor(100);
    EXPECT_EQ(Sent() - before, 20u + 1u);
  }
  EXPECT_EQ(desk::XGeometry(desk::XWindowOf(w)), QRect(300, 200, 20, 20));
  EXPECT_TRUE(All(QRect(301, 201, 19, 19), 0xff00ff00));
  EXPECT_TRUE(All(QRect(300, 200, 1, 1), 0xffff0000));
  // Painted again after the moves.
  w.SetBackColor(plat::RGB(200, 200, 200));
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(301, 200, 19, 20), qRgb(200, 200, 200)); }))
      << Wrong(QRect(301, 200, 19, 20), qRgb(200, 200, 200));
  // Grow, shrink, grow again by the toolkit, after the moves.
  desk::Place(w, 300, 200, 60, 40);
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(301, 200, 59, 40), qRgb(200, 200, 200)); }))
      << Wrong(QRect(301, 200, 59, 40), qRgb(200, 200, 200));
  desk::Place(w, 300, 200, 10, 10);
  desk::PumpFor(100);
  EXPECT_EQ(desk::XGeometry(desk::XWindowOf(w)), QRect(300, 200, 10, 10));
  EXPECT_EQ(ToolkitPlace(w), QRect(300, 200, 10, 10));
  desk::Place(w, 300, 200, 50, 50);
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(301, 200, 49, 50), qRgb(200, 200, 200)); }))
      << Wrong(QRect(301, 200, 49, 50), qRgb(200, 200, 200));
  w.SetBackColor(plat::RGB(0, 255, 0));
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(301, 200, 49, 50), 0xff00ff00); }))
      << Wrong(QRect(301, 200, 49, 50), 0xff00ff00);
  // Back to where the toolkit last heard it was, as a move only and with a
  // resize.
  desk::Place(w, 100, 100, 50, 50);
  desk::PumpFor(100);
  EXPECT_EQ(desk::XGeometry(desk::XWindowOf(w)), QRect(100, 100, 50, 50));
  desk::Place(w, 300, 200, 50, 50);
  desk::PumpFor(50);
  desk::Place(w, 100, 100, 20, 20);
  desk::PumpFor(100);
  EXPECT_EQ(desk::XGeometry(desk::XWindowOf(w)), QRect(100, 100, 20, 20));
  EXPECT_TRUE(desk::PumpUntil([] { return All(QRect(101, 100, 19, 20), 0xff00ff00); }));
  desk::Place(w, 250, 150, 20, 20);
  desk::PumpFor(100);
  EXPECT_EQ(ToolkitPlace(w), QRect(250, 150, 20, 20));
  // Input after moves: a press lands at its window-relative place.
  Events().clear();
  desk::Click(255, 157);
  ASSERT_TRUE(desk::WaitForEvents(1));
  EXPECT_EQ(Events()[0].element, 1);
  EXPECT_FLOAT_EQ(Events()[0].x, 5 * tx);
  EXPECT_FLOAT_EQ(Events()[0].y, 7 * tx);
  // Outline after moves.
  const plat::Rect rects[] = {{0, 0, 10, 20}};
  const std::vector<uint8_t> record = desk::Record(rects);
  plat::RegionHandle outline =
      plat::ExtCreateRegion(&desk::kIdentity, uint32_t(record.size()), record.data());
  ASSERT_NE(plat::SetWindowRgn(w.hWnd(), outline, true), 0);
  desk::PumpFor(100);
  EXPECT_TRUE(All(QRect(251, 150, 9, 20), 0xff00ff00));
  EXPECT_TRUE(All(QRect(260, 150, 10, 20), 0xff0000ff));
  Events().clear();
  desk::Click(265, 157);
  ASSERT_TRUE(desk::WaitForEvents(1));
  EXPECT_EQ(Events()[0].element, 100);
  // Hidden and shown again by our own unmap and map after moves: painted again.
  w.SetVisible(false);
  desk::PumpFor(100);
  EXPECT_TRUE(All(QRect(251, 150, 9, 20), 0xff0000ff));
  desk::Place(w, 350, 250, 20, 20);
  w.Show();
  EXPECT_TRUE(desk::PumpUntil([] { return All(QRect(351, 250, 9, 20), 0xff00ff00); }));
  EXPECT_TRUE(All(QRect(350, 250, 1, 1), 0xffff0000));
}
}  // namespace

namespace {
// A pass moves its sprites before it pumps, so the echo of one move comes back once the
// next has gone out: still no news, so still no question.
TEST(OwnMoves, AnEchoComingBackAfterTheNextMoveAsksNothing) {
  static const plat::Color pixels[] = {0x000000FF};
  static const plat::Picture picture{1, 1, pixels};
  static const plat::WindowDesign design{
      .name = "pictured", .backColor = plat::RGB(0, 255, 0), .picture = &picture};
  plat::Window w(design);
  desk::ShowAt(w, 100, 100, 20, 20, 0);
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(101, 101, 19, 19), 0xff00ff00); }));
  desk::PumpFor(100);
  const unsigned before = Sent();
  for (int i = 1; i <= 20; ++i) {
    desk::Place(w, 100 + 10 * i, 100, 20, 20);
    desk::Backend().Pump();
    ServerCaughtUp();  // so the echo is in before the next pass pumps
    EXPECT_EQ(desk::XGeometry(desk::XWindowOf(w)), QRect(100 + 10 * i, 100, 20, 20));
  }
  desk::PumpFor(100);
  EXPECT_EQ(Sent() - before, 20u + 20u + 1u);  // the moves, the catch-ups and Sent's own
  EXPECT_EQ(ToolkitPlace(w), QRect(300, 100, 20, 20));
  EXPECT_TRUE(All(QRect(301, 101, 19, 19), 0xff00ff00));
}

// The rows a move brings out from under a window above the sprite are painted by the end of
// the pass that moved it, as a pass of the rise out of the taskbar needs. The picture's
// rows are striped, so a row left as it was shows.
constexpr QRgb kEven = 0xffff0000, kOdd = 0xffffffff;
bool Striped(int left, int top, int firstRow, int rows) {
  for (int r = firstRow; r < firstRow + rows; ++r)
    if (!All(QRect(left, top + r, 20, 1), r % 2 ? kOdd : kEven)) return false;
  return true;
}

TEST(OwnMoves, RowsBroughtIntoViewArePaintedWithinThePass) {
  static const auto pixels = [] {
    std::array<plat::Color, 20 * 20> p{};
    for (size_t i = 0; i < p.size(); ++i) p[i] = (i / 20) % 2 ? 0x00FFFFFF : 0x000000FF;
    return p;
  }();
  static const plat::Picture picture{20, 20, pixels.data()};
  static const plat::WindowDesign design{
      .name = "striped", .backColor = plat::RGB(0, 255, 0), .picture = &picture};
  plat::Window w(design);
  desk::ShowAt(w, 120, 240, 20, 20, 0);
  // Over the sprite as a taskbar is, from the row below it down.
  QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
  desk::ShowPainted(cover, Qt::blue, QRect(100, 240, 100, 40));
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(100, 240, 100, 40), 0xff0000ff); }));
  desk::PumpFor(100);
  for (int step = 1; step <= 12; ++step) {
    desk::Place(w, 120, 240 - step, 20, 20);
    desk::Backend().Pump();
    ServerCaughtUp();
    EXPECT_TRUE(Striped(120, 240 - step, 0, step)) << "after " << step << " rows out";
  }
}
}  // namespace

namespace {
// A sprite the server painted in its colour, until it shows a picture: from then on the
// toolkit paints it, also where a window that covered it goes away.
TEST(OwnMoves, ASpriteTheServerPaintedIsPaintedByTheToolkitOnceItShowsAPicture) {
  static const plat::Color pixels[] = {0x000000FF};
  static const plat::Picture picture{1, 1, pixels};
  static const plat::WindowDesign design{.name = "plain", .backColor = plat::RGB(0, 255, 0)};
  plat::Window w(design);
  desk::ShowAt(w, 100, 100, 20, 20, 0);
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(100, 100, 20, 20), 0xff00ff00); }));
  for (int i = 1; i <= 5; ++i) {
    desk::Place(w, 100 + 20 * i, 100, 20, 20);
    desk::PumpFor(20);
  }
  w.SetPicture(&picture);
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(200, 100, 1, 1), 0xffff0000); }));
  QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
  desk::ShowPainted(cover, Qt::blue, QRect(190, 90, 40, 40));
  ASSERT_TRUE(desk::PumpUntil([] { return All(QRect(190, 90, 40, 40), 0xff0000ff); }));
  cover.hide();
  EXPECT_TRUE(desk::PumpUntil([] { return All(QRect(200, 100, 1, 1), 0xffff0000); }));
  EXPECT_TRUE(All(QRect(201, 100, 19, 20), 0xff00ff00)) << Wrong(QRect(201, 100, 19, 20), 0xff00ff00);
}
}  // namespace
