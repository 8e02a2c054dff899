// Where sprites stand and how the desktop treats them: exact placement, no taskbar or
// pager entry, the ordinary stacking order under the taskbar, and the screen's metrics.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/api.h"
#include "tests/qt/desktop.h"
#include "tools/common/xcb/tree.h"

namespace {

constexpr QRgb kMagentaRgb = 0xffff00ff;

// Waits until the pixel at `at` has the colour.
bool Shows(QPoint at, QRgb colour) {
  return desk::PumpUntil([&] { return desk::Grab(QRect(at, QSize(1, 1))).pixel(0, 0) == colour; },
                         2000);
}

TEST(Placement, SpritesStandExactlyWhereAskedAndFollowMoves) {
  static const plat::WindowDesign design{.name = "frmBomb", .backColor = plat::RGB(255, 0, 255)};
  plat::Window w(design);
  desk::ShowAt(w, 123, 77, 20, 10);
  const uint64_t id = desk::XWindowOf(w);
  ASSERT_TRUE(desk::PumpUntil([&] { return desk::XGeometry(id) == QRect(123, 77, 20, 10); }))
      << desk::XDescribe(id);

  struct Case {
    int x, y, width, height;
  } cases[] = {{-15, 300, 20, 10}, {5, 5, 4, 4}, {1000, 700, 50, 50}, {400, -8, 32, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    desk::Place(w, c.x, c.y, c.width, c.height);
    EXPECT_TRUE(desk::PumpUntil(
        [&] { return desk::XGeometry(id) == QRect(c.x, c.y, c.width, c.height); }, 2000))
        << desk::XDescribe(id);
  }
  // Far off the screen, as the balloon parks its windows.
  w.Move(-30000, -30000);
  EXPECT_TRUE(desk::PumpUntil([&] { return desk::XGeometry(id).topLeft() == QPoint(-2000, -2000); }))
      << desk::XDescribe(id);
}

// X has no empty windows: one without area stays unmapped until it has some.
TEST(Placement, WindowWithoutAreaIsNotMapped) {
  static const plat::WindowDesign design{.name = "frmC"};
  plat::Window w(design);
  desk::ShowAt(w, 300, 300, 0, 15);
  const uint64_t id = desk::XWindowOf(w);
  desk::PumpFor(100);
  EXPECT_EQ(desk::XMapState(id), XCB_MAP_STATE_UNMAPPED);
  w.SetWidth(20 * plat::Screen.TwipsPerPixelX());
  EXPECT_TRUE(desk::PumpUntil([&] { return desk::XMapState(id) == XCB_MAP_STATE_VIEWABLE; }))
      << desk::XDescribe(id);
}

TEST(Placement, SpritesAndDialogsStayOutOfTaskbarAndPager) {
  static const plat::WindowDesign sprite{.name = "frmPlayer"};
  static const plat::WindowDesign dialog{.name = "frm_Version", .kind = plat::WindowKind::kDialog,
                                         .width = 3945, .height = 1125, .centered = true,
                                         .caption = "バージョン情報"};
  for (const plat::WindowDesign* d : {&sprite, &dialog}) {
    SCOPED_TRACE(d->name);
    plat::Window w(*d);
    w.CreateNative();
    if (d == &sprite) desk::Place(w, 50, 50, 32, 32);
    const uint64_t id = desk::XWindowOf(w);
    for (int round = 0; round < 2; ++round) {  // the state survives hiding and showing again
      w.Show();
      EXPECT_TRUE(desk::PumpUntil([&] {
        const auto r = desk::XRecord(id);
        return r && r->HasState("skip_taskbar") && r->HasState("skip_pager");
      })) << desk::XDescribe(id);
      w.SetVisible(false);
      desk::PumpFor(100);
    }
  }
}

// The taskbar lies above the sprites: the part of a sprite that reaches into it is hidden.
TEST(Placement, TaskbarStaysAboveSprites) {
  static const plat::WindowDesign design{.name = "frmPlayer", .backColor = plat::RGB(255, 0, 255)};
  const QRect area = desk::XWorkArea();
  const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
  int edge;  // the taskbar's edge that faces the work area; the sprite straddles it
  bool taskbarBelow;
  if (area.isValid() && area.bottom() + 1 < screenHeight) {
    edge = area.bottom() + 1;
    taskbarBelow = true;
  } else if (area.isValid() && area.top() > 0) {
    edge = area.top();
    taskbarBelow = false;
  } else {
    GTEST_SKIP() << "no taskbar along the top or the bottom";
  }
  plat::Window w(design);
  desk::ShowAt(w, 600, edge - 16, 32, 32);
  const QRect inside(600, taskbarBelow ? edge - 16 : edge, 32, 16);
  const QRect behind(600, taskbarBelow ? edge : std::max(0, edge - 16), 32,
                     taskbarBelow ? std::min(16, screenHeight - edge) : std::min(16, edge));
  ASSERT_TRUE(desk::PumpUntil([&] {
    const QImage shot = desk::Grab(inside);
    return shot.pixel(0, 0) == kMagentaRgb && shot.pixel(31, 15) == kMagentaRgb;
  }));
  w.Show();  // raised among the ordinary windows, still under the taskbar
  desk::PumpFor(200);
  const QImage hidden = desk::Grab(behind);
  desk::Keep(desk::Grab(QRect(580, edge - 24, 72, 48)), "under-taskbar");
  for (int y = 0; y < hidden.height(); ++y)
    for (int x = 0; x < hidden.width(); ++x)
      ASSERT_NE(hidden.pixel(x, y), kMagentaRgb) << "at " << x << "," << y;
}

// Show raises a sprite above the program's other sprites and above ordinary windows, which
// the window manager stacks as it likes.
TEST(Placement, ShowRaisesAboveOtherSpritesAndOrdinaryWindows) {
  static const plat::WindowDesign red{.name = "frmL", .backColor = plat::RGB(255, 0, 0)};
  static const plat::WindowDesign blue{.name = "frmC", .backColor = plat::RGB(0, 0, 255)};
  plat::Window a(red), b(blue);
  a.CreateNative();
  b.CreateNative();
  desk::Place(a, 100, 400, 40, 40);
  desk::Place(b, 120, 400, 40, 40);
  const QRect overlap(125, 405, 10, 10);
  auto shows = [&](QRgb colour) {
    return desk::PumpUntil([&] { return desk::Grab(overlap).pixel(5, 5) == colour; }, 2000);
  };
  a.Show();
  b.Show();
  EXPECT_TRUE(shows(0xff0000ff));
  a.Show();
  EXPECT_TRUE(shows(0xffff0000));

  QWidget ordinary;  // a window of some other program, managed by the window manager
  desk::ShowPainted(ordinary, Qt::green, QRect(110, 380, 80, 80));
  EXPECT_TRUE(shows(0xff00ff00));
  b.Show();
  EXPECT_TRUE(shows(0xff0000ff));
  desk::Keep(desk::Grab(QRect(90, 360, 120, 120)), "raised");
}

// A window manager may keep a full-screen window of its own under all the others; a
// raised sprite lies above it and takes its presses, whatever else is on the desktop.
TEST(Stacking, RaisedSpriteLiesAboveAGuardAtTheBottom) {
  desk::Events().clear();
  static const plat::WindowDesign design{.name = "frmStart", .backColor = plat::RGB(255, 0, 255),
                                         .mouseDown = desk::Down<5>};
  plat::Window w(design);
  w.CreateNative();
  desk::Place(w, 300, 300, 40, 40);
  desk::BottomGuard guard;
  ASSERT_NE(guard.Id(), 0u);
  w.Show();
  desk::PumpFor(200);
  EXPECT_TRUE(guard.Under(desk::XWindowOf(w)));
  // The guard goes to the bottom again; the next raise finds it there.
  desk::BottomGuard second;
  w.SetVisible(false);
  w.Show();
  desk::PumpFor(200);
  EXPECT_TRUE(second.Under(desk::XWindowOf(w)));
  desk::Click(320, 320);
  ASSERT_TRUE(desk::WaitForEvents(1));
  EXPECT_EQ(desk::Events()[0].element, 5);
}

// A window kept above the others stays above a raised sprite; an ordinary window raised
// over the sprite covers it until its next Show, and the sprite knows it without asking.
TEST(Stacking, KeptAboveStaysAboveAndARestackIsSeen) {
  static const plat::WindowDesign design{.name = "frmStart", .backColor = plat::RGB(255, 0, 255)};
  plat::Window w(design);
  desk::ShowAt(w, 500, 300, 40, 40);
  ASSERT_TRUE(Shows({505, 305}, kMagentaRgb));
  desk::PumpFor(100);
  EXPECT_FALSE(w.Native()->Covered());

  QWidget above(nullptr, Qt::WindowStaysOnTopHint);
  desk::ShowPainted(above, Qt::green, QRect(520, 320, 60, 60));
  ASSERT_TRUE(Shows({525, 325}, 0xff00ff00));
  // In a band of its own above: no raise would change anything.
  desk::PumpFor(100);
  EXPECT_FALSE(w.Native()->Covered());
  w.Show();
  desk::PumpFor(200);
  EXPECT_TRUE(Shows({525, 325}, 0xff00ff00)) << "a sprite was raised over a window kept above";
  EXPECT_FALSE(w.Native()->Covered());

  QWidget ordinary;
  desk::ShowPainted(ordinary, Qt::blue, QRect(480, 280, 60, 60));
  ASSERT_TRUE(Shows({505, 305}, 0xff0000ff));
  EXPECT_TRUE(desk::PumpUntil([&] { return w.Native()->Covered(); }));
  w.Show();
  EXPECT_TRUE(Shows({505, 305}, kMagentaRgb));
  EXPECT_TRUE(Shows({525, 325}, 0xff00ff00));
  desk::Keep(desk::Grab(QRect(470, 270, 120, 120)), "kept-above");
  desk::PumpFor(100);
  EXPECT_FALSE(w.Native()->Covered());
}

// Restacks that no client list reports, as another program or the window manager makes
// them straight on the frames: a window put directly over the sprite is seen as covering
// it, and a window kept above that is put under the sprite gets the sprite back under it
// without a Show.
TEST(Stacking, RestacksPastTheClientListAreFollowed) {
  static const plat::WindowDesign design{.name = "frmStart", .backColor = plat::RGB(255, 0, 255)};
  plat::Window w(design);
  w.CreateNative();
  desk::Place(w, 700, 300, 40, 40);
  QWidget ordinary;
  desk::ShowPainted(ordinary, Qt::blue, QRect(900, 500, 60, 60));  // away from the sprite
  QWidget above(nullptr, Qt::WindowStaysOnTopHint);
  desk::ShowPainted(above, Qt::green, QRect(720, 320, 60, 60));
  ASSERT_TRUE(Shows({905, 505}, 0xff0000ff));
  ASSERT_TRUE(Shows({725, 325}, 0xff00ff00));
  w.Show();
  ASSERT_TRUE(Shows({705, 305}, kMagentaRgb));
  ASSERT_TRUE(Shows({725, 325}, 0xff00ff00));

  xh::Connection& x = desk::X();
  ASSERT_TRUE(x.Ok());
  const auto sprite = xcb_window_t(desk::XWindowOf(w));
  // The window's frame restacked straight against the sprite, asking no window manager.
  auto restack = [&](const QWidget& widget, uint32_t mode) {
    const uint32_t values[] = {sprite, mode};
    xcb_configure_window(x.Get(), xh::TopLevelOf(x, xcb_window_t(widget.winId())),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    x.Sync();
  };

  ordinary.move(680, 280);
  ASSERT_TRUE(Shows({685, 285}, 0xff0000ff) || Shows({705, 305}, kMagentaRgb));
  restack(ordinary, XCB_STACK_MODE_ABOVE);
  ASSERT_TRUE(Shows({705, 305}, 0xff0000ff)) << "the restack did not happen";
  EXPECT_TRUE(desk::PumpUntil([&] { return w.Native()->Covered(); }));
  w.Show();
  EXPECT_TRUE(Shows({705, 305}, kMagentaRgb));
  desk::PumpFor(100);
  EXPECT_FALSE(w.Native()->Covered());

  restack(above, XCB_STACK_MODE_BELOW);
  EXPECT_TRUE(Shows({725, 325}, 0xff00ff00)) << "the sprite stayed over a window kept above";
  EXPECT_TRUE(Shows({705, 305}, kMagentaRgb));
  desk::Keep(desk::Grab(QRect(670, 270, 120, 120)), "restacked");
}

TEST(Screen, ScaleAndWorkAreaComeFromTheDesktop) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  EXPECT_FLOAT_EQ(plat::Screen.TwipsPerPixelX(), float(1440.0 / screen->logicalDotsPerInchX()));
  EXPECT_FLOAT_EQ(plat::Screen.TwipsPerPixelY(), float(1440.0 / screen->logicalDotsPerInchY()));
  EXPECT_FLOAT_EQ(plat::Screen.Width(), screen->geometry().width() * plat::Screen.TwipsPerPixelX());
  EXPECT_FLOAT_EQ(plat::Screen.Height(), screen->geometry().height() * plat::Screen.TwipsPerPixelY());
  const int caption = plat::GetSystemMetrics(plat::SM_CYCAPTION);
  EXPECT_GT(caption, 0);
  const QRect workArea = desk::XWorkArea();
  if (!workArea.isValid()) GTEST_SKIP() << "the window manager publishes no work area";
  // The height of the work area, wherever the taskbar is docked.
  EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CYFULLSCREEN) + caption, workArea.height());
}

}  // namespace
