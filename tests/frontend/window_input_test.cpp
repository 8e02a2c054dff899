// Mouse input, the pop-up menu and the modal dialog, as the windows deliver them.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/headless_fixture.h"

using plat::Form;
using plat::Window;
using plat::headless::DialogAction;

namespace {

std::vector<std::string> g_events;
Form<>* g_zones = nullptr;  // the form whose handlers may unload it

void Record(std::string what, int16_t button, float x, float y) {
  g_events.push_back(what + " b" + std::to_string(button) + " " + std::to_string(int(x)) + "," +
                     std::to_string(int(y)));
}

// A 30 x 20-pixel panel with two overlapping zones: the window, zone 0 and zone 1 each
// report their presses and clicks.
constexpr plat::LabelDesign kZones[] = {
    {.left = 0, .top = 0, .width = 225, .height = 450,
     .mouseDown = [](int16_t b, int16_t, float x, float y) { Record("down0", b, x, y); },
     .click = [] { g_events.push_back("click0"); }},
    {.left = 150, .top = 0, .width = 150, .height = 450,  // over zone 0's columns 10 to 14
     .mouseDown = [](int16_t b, int16_t, float x, float y) { Record("down1", b, x, y); },
     .click = [] { g_events.push_back("click1"); }},
};
constexpr plat::WindowDesign kPanel{
    .name = "frmZones", .left = 1500, .top = 1500, .width = 450, .height = 300,
    .mouseDown = [](int16_t b, int16_t, float x, float y) { Record("down", b, x, y); },
    .click = [] { g_events.push_back("click"); },
    .labels = kZones};

class InputTest : public HeadlessTest {
 protected:
  InputTest() {
    g_events.clear();
    g_zones = &panel;
    panel->Show();  // pixels 100..129 x 100..119
  }
  ~InputTest() override { panel.Unload(); }
  std::vector<std::string> Events() { return std::exchange(g_events, {}); }
  Form<> panel{kPanel};
};

TEST_F(InputTest, PressReachesTheLastDeclaredZoneThatHoldsIt) {
  hb.InjectPress(103, 105);   // zone 0 only
  hb.InjectPress(112, 101);   // zones 0 and 1: the later one
  hb.InjectPress(125, 119, plat::kRightButton);  // no zone: the window
  hb.InjectPress(130, 105);   // beyond the window
  EXPECT_TRUE(Events().empty());  // nothing before the pump
  hb.Pump();
  // Positions in the window's own twips.
  EXPECT_EQ(Events(), (std::vector<std::string>{"down0 b1 45,75", "down1 b1 180,15",
                                                "down b2 375,285"}));
  int32_t label = 7;
  EXPECT_EQ(hb.HitTest(112, 101, &label), hb.State(*panel));
  EXPECT_EQ(label, 1);
  EXPECT_EQ(hb.HitTest(130, 105, &label), nullptr);
}

TEST_F(InputTest, ClickNeedsALeftPressAndReleaseOnTheSameTarget) {
  const struct {
    int32_t pressX, releaseX;
    std::vector<std::string> events;
    int16_t button = plat::kLeftButton;
  } cases[] = {
      {103, 104, {"down0 b1 45,75", "click0"}},
      {125, 126, {"down b1 375,75", "click"}},
      {103, 112, {"down0 b1 45,75"}},  // zone 0 to zone 1
      {112, 125, {"down1 b1 180,75"}},  // a zone to the window
      {125, 140, {"down b1 375,75"}},  // off the window
      {140, 125, {}},                  // a release without its press
      {103, 104, {"down0 b2 45,75"}, plat::kRightButton},
      {125, 126, {"down b4 375,75"}, plat::kMiddleButton},
  };
  for (const auto& c : cases) {
    hb.InjectPress(c.pressX, 105, c.button);
    hb.InjectRelease(c.releaseX, 105, c.button);
    hb.Pump();
    EXPECT_EQ(Events(), c.events) << c.pressX << " to " << c.releaseX;
  }
  hb.InjectRelease(104, 105);  // the press before was used up by its release
  hb.Pump();
  EXPECT_TRUE(Events().empty());
}

TEST_F(InputTest, ReachesTheTopMostVisibleEnabledWindowInsideItsOutline) {
  Form<> cover{kPanel};  // same place and handlers: the hit test tells them apart
  Form<> disabled{kDisabled};
  cover->Show();
  int32_t label;
  EXPECT_EQ(hb.HitTest(125, 105, &label), hb.State(*cover));
  panel->Show();
  EXPECT_EQ(hb.HitTest(125, 105, &label), hb.State(*panel));

  // A window below still takes the pixels outside the outline of the one above.
  ASSERT_EQ(plat::SetWindowRgn(panel->hWnd(), MakeRegion({{0, 0, 20, 10}}), true), 1);
  EXPECT_EQ(hb.HitTest(105, 105), hb.State(*panel));
  EXPECT_EQ(hb.HitTest(125, 105), hb.State(*cover));
  cover->SetVisible(false);
  EXPECT_EQ(hb.HitTest(125, 105), nullptr);  // outside every outline: nothing
  EXPECT_EQ(hb.HitTest(105, 115), nullptr);

  // A disabled window on top takes nothing; the press goes through it.
  disabled->Move(1500, 1500);
  disabled->Show();
  EXPECT_EQ(hb.HitTest(105, 105), hb.State(*panel));
  hb.InjectClick(105, 105);
  hb.Pump();
  EXPECT_EQ(Events(), (std::vector<std::string>{"down0 b1 75,75", "click0"}));
}

TEST_F(InputTest, InputQueuedDuringAPumpWaitsForTheNext) {
  std::vector<std::string> order;
  hb.onPump = [&] {
    order.push_back("pump");
    if (hb.PumpCount() == 1) hb.InjectPress(103, 105);  // still this pump's input
  };
  hb.InjectPress(125, 105);
  hb.Pump();
  EXPECT_EQ(Events(), (std::vector<std::string>{"down b1 375,75", "down0 b1 45,75"}));
  EXPECT_EQ(order.size(), 1u);

  static plat::headless::HeadlessBackend* backend;
  backend = &hb;
  static constexpr plat::WindowDesign kRequeue{
      .name = "frmRequeue", .left = 0, .top = 0, .width = 150, .height = 150,
      .mouseDown = [](int16_t, int16_t, float, float) {
        g_events.push_back("requeue");
        backend->InjectPress(5, 5);
      }};
  Form<> requeue{kRequeue};
  requeue->Show();
  hb.InjectPress(5, 5);
  hb.Pump();
  EXPECT_EQ(Events(), std::vector<std::string>{"requeue"});
  hb.Pump();
  EXPECT_EQ(Events(), std::vector<std::string>{"requeue"});
  EXPECT_EQ(hb.PumpCount(), 3u);
  hb.onPump = nullptr;
  requeue.Unload();
}

constexpr plat::WindowDesign kSelfUnloading{
    .name = "frmGone", .left = 1500, .top = 1500, .width = 450, .height = 300,
    .mouseDown = [](int16_t, int16_t, float, float) {
      g_events.push_back("down");
      g_zones->Unload();
    },
    .click = [] { g_events.push_back("click"); }};

TEST_F(InputTest, AWindowUnloadedByItsHandlerIsNotTouchedAgain) {
  Form<> gone{kSelfUnloading};
  g_zones = &gone;
  gone->Show();  // above the panel
  hb.InjectClick(103, 105);
  hb.Pump();
  EXPECT_FALSE(gone.Loaded());
  // The release lands on the panel beneath, which the press never reached.
  EXPECT_EQ(Events(), std::vector<std::string>{"down"});
}

int32_t ChoiceHandlerRuns(plat::headless::HeadlessBackend& hb, Window& w, int32_t choice) {
  static constexpr plat::MenuItem kItems[] = {
      {"バージョン情報", [] { g_events.push_back("version"); }},
      {"-", nullptr},
      {"終了", [] { g_events.push_back("exit"); }},
  };
  static constexpr plat::Menu kMenu{"mpop", kItems};
  hb.QueueMenuChoice(choice);
  w.PopupMenu(kMenu);
  return int32_t(g_events.size());
}

TEST_F(InputTest, PopupMenuRunsTheQueuedChoice) {
  EXPECT_EQ(ChoiceHandlerRuns(hb, *panel, 2), 1);
  EXPECT_EQ(Events(), std::vector<std::string>{"exit"});
  for (int32_t choice : {-1, 1, 3}) {  // dismissed, a separator, no such item
    EXPECT_EQ(ChoiceHandlerRuns(hb, *panel, choice), 0) << choice;
  }
  static constexpr plat::Menu kEmpty{"mpop", {}};
  panel->PopupMenu(kEmpty);  // nothing queued: dismissed
  EXPECT_EQ(hb.MenusOpened(), 5u);
  EXPECT_TRUE(Events().empty());
}

// The version dialog's shape: a default button and a close box, both unloading it.
Form<>* g_dialog = nullptr;
constexpr plat::ButtonDesign kButtons[] = {
    {.left = 0, .top = 0, .width = 300, .height = 150, .text = "Other", .isDefault = false,
     .click = [] { g_events.push_back("other"); }},
    {.left = 3075, .top = 120, .width = 795, .height = 345, .text = "OK", .isDefault = true,
     .click = [] {
       g_events.push_back("ok");
       g_dialog->Unload();
     }},
};
constexpr plat::WindowDesign kDialog{
    .name = "frmDialog", .kind = plat::WindowKind::kDialog, .width = 3945, .height = 1125,
    .centered = true,
    .mouseDown = [](int16_t, int16_t, float, float) { g_events.push_back("dialog down"); },
    .closeBox = [] {
      g_events.push_back("close box");
      g_dialog->Unload();
    },
    .buttons = kButtons};
constexpr plat::WindowDesign kStubborn{.name = "frmStubborn", .kind = plat::WindowKind::kDialog,
                                       .width = 300, .height = 300,
                                       .closeBox = [] { g_events.push_back("close box"); }};

TEST_F(InputTest, ModalDialogTakesItsQueuedActions) {
  Form<> dialog{kDialog};
  g_dialog = &dialog;
  const struct {
    std::vector<DialogAction> actions;
    std::vector<std::string> events;
  } cases[] = {
      {{DialogAction::kEnter}, {"ok"}},
      {{DialogAction::kEscape, DialogAction::kEscape, DialogAction::kCloseBox}, {"close box"}},
      {{}, {"close box"}},  // nothing queued: closed through its close box
  };
  uint64_t runs = 0;
  for (const auto& c : cases) {
    for (DialogAction a : c.actions) hb.QueueDialogAction(a);
    dialog->ShowModal();
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(hb.ModalsRun(), ++runs);
    EXPECT_EQ(Events(), c.events);
  }

  // onModal runs on every pass and may queue more.
  int passes = 0;
  hb.onModal = [&] {
    if (++passes == 2) hb.QueueDialogAction(DialogAction::kEnter);
  };
  hb.QueueDialogAction(DialogAction::kEscape);
  dialog->ShowModal();
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(Events(), std::vector<std::string>{"ok"});
  hb.onModal = nullptr;

  // A dialog that its close box does not close, with nothing left queued, neither hangs the
  // test nor returns as if it were gone: the modal loop fails loudly.
  Form<> stubborn{kStubborn};
  EXPECT_THROW(stubborn->ShowModal(), plat::headless::ModalLeftOpen);
  EXPECT_TRUE(stubborn.Loaded());
  EXPECT_EQ(Events(), std::vector<std::string>{"close box"});
  stubborn.Unload();
}

TEST_F(InputTest, WhileADialogRunsOnlyItTakesInput) {
  Form<> dialog{kDialog};
  g_dialog = &dialog;
  bool once = false;
  hb.onModal = [&] {
    if (std::exchange(once, true)) return;
    hb.InjectClick(103, 105);   // the panel
    hb.InjectPress(512, 384);   // the dialog, in the middle of the screen
    plat::DoEvents();
    hb.QueueDialogAction(DialogAction::kEnter);
  };
  dialog->ShowModal();
  EXPECT_EQ(Events(), (std::vector<std::string>{"dialog down", "ok"}));
  hb.onModal = nullptr;
  hb.InjectClick(103, 105);  // the dialog is gone: the panel takes input again
  hb.Pump();
  EXPECT_EQ(Events(), (std::vector<std::string>{"down0 b1 45,75", "click0"}));
}

}  // namespace

// The cursor a backend shows at a pixel: the last-declared label's that holds it, the
// window's where that label has none or no label holds it.
TEST(CursorAt, TheTopLabelsCursorElseTheWindows) {
  static constexpr plat::Cursor kHand{}, kOwn{};
  // The surface's device pixels decide; the labels' twips are not read.
  constexpr plat::LabelDesign kLabels[] = {
      {.left = 0, .top = 0, .width = 0, .height = 0, .cursor = &kHand},
      {.left = 0, .top = 0, .width = 0, .height = 0}};
  const plat::WindowDesign withOwn{.name = "frmOwn", .cursor = &kOwn, .labels = kLabels};
  const plat::WindowDesign bare{.name = "frmBare", .labels = kLabels};
  plat::Surface surface{};
  surface.labels = {{0, 0, 10, 10}, {5, 0, 15, 10}};  // label 1 over label 0's columns 5 to 9
  const struct {
    int32_t x, y;
    const plat::Cursor *withOwn, *bare;
  } cases[] = {
      {2, 2, &kHand, &kHand},    // label 0 alone
      {7, 2, &kOwn, nullptr},    // label 1 on top, which has none of its own
      {20, 2, &kOwn, nullptr},   // no label
      {9, 10, &kOwn, nullptr},   // the labels' bottom edge is outside them
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::CursorAt(withOwn, surface, c.x, c.y), c.withOwn) << c.x << "," << c.y;
    EXPECT_EQ(plat::CursorAt(bare, surface, c.x, c.y), c.bare) << c.x << "," << c.y;
  }
}
