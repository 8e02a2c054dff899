// The soak's invariants on states of the real game: silent on sound ones, and each one
// catching the fault it is there for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "game/main_loop.h"
#include "panels/panels.h"
#include "platform/api.h"
#include "platform/backend.h"
#include "shaping/shapes.h"
#include "tests/support/reset.h"
#include "tools/soak/failure.h"
#include "tools/soak/invariants.h"

namespace {

using namespace taro;

// The text of the violation `check` reports, or "" when it holds.
std::string Violated(const std::function<void()>& check) {
  // Only soak::Violation becomes text; any other exception passes through and fails the test under
  // googletest.
  try {
    check();
  } catch (const soak::Violation& v) {
    return v.what;
  }
  return "";
}

// Makes a region from the shape's stored record, unscaled and unmoved. The caller owns the handle,
// so dropping it leaves a region alive, which is how the region faults are made. ResetGameState
// empties aShapeData, so this is called after passes have run.
plat::RegionHandle RegionOfShape(int32_t shape) {
  static constexpr plat::XForm kIdentity{1, 0, 0, 1, 0, 0};
  const uint8_t* record = aShapeData[size_t(shape)].data();
  return plat::ExtCreateRegion(&kIdentity, RecordBytes(record), record);
}

// A window of no class of the game, made straight through the window layer.
const plat::WindowDesign kStray{.name = "frmStray", .width = 150, .height = 150};
// Kept outside the fixture because the fault's lambda captures nothing, and the window must
// outlive that lambda until the check has run. The fixture's destructor frees it.
std::unique_ptr<plat::Window> g_stray;

class SoakInvariants : public ::testing::Test {
 protected:
  // The backend goes in before the reset, so each test starts from the power-on scene on its own
  // headless backend, whatever an earlier test left.
  SoakInvariants() {
    plat::InstallBackend(&hb);
    ResetGameState();
  }
  ~SoakInvariants() override {
    // The stray window and the game's forms go while hb is still installed; hb itself, a member,
    // is destroyed after this body.
    g_stray.reset();
    ResetGameState();  // and what a fault left behind
    plat::InstallBackend(nullptr);
  }

  // Runs a pass and returns the scene it began in.
  std::string_view Pass() {
    // Read before the pass, since RunPass may move sScene on and AfterPass wants the scene the
    // pass started from.
    const std::string_view before = sScene;
    RunPass(quit);
    return before;
  }
  // Power-on and the first title arrangement.
  std::string_view ToTitle() {
    Pass();
    return Pass();
  }
  // A start request taken: the start sequence has run and the game plays.
  std::string_view ToGame() {
    ToTitle();
    // Setting the scene by hand stands for the player's request, so the value returned, and handed
    // to AfterPass, is kInit.
    sScene = kInit;
    return Pass();
  }

  plat::headless::HeadlessBackend hb;
  bool quit = false;
};

// Follows one life of the game in order, each step starting from the state the last one left. The
// passes run inside the lambda, as arguments of AfterPass, so a violation thrown during them would
// be reported too.
TEST_F(SoakInvariants, HoldThroughTitleGameShutdownAndReset) {
  EXPECT_EQ(Violated([&] { soak::check::AfterPass(hb, ToTitle()); }), "");
  EXPECT_EQ(Violated([&] { soak::check::AfterPass(hb, ToGame()); }), "");
  Shutdown();
  EXPECT_EQ(Violated([&] { soak::check::AfterShutdown(hb, false); }), "");
  ResetGameState();
  EXPECT_EQ(Violated([&] { soak::check::AfterReset(hb); }), "");
}

struct Fault {
  const char* name;
  bool inGame;                           // broken during a game, else between games
  std::function<void(plat::headless::HeadlessBackend&)> breakIt;
  const char* report;                    // part of what the check must say
};

class SoakInvariantFaults : public SoakInvariants,
                            public ::testing::WithParamInterface<Fault> {};

// The state must pass the check before it is broken, or the report could come from something other
// than the fault. No pass runs in between, so the same starting scene serves both checks. The
// report is matched as a part of the text, and the check is repeated for the message only on
// failure.
TEST_P(SoakInvariantFaults, AreCaught) {
  const Fault& f = GetParam();
  const std::string_view before = f.inGame ? ToGame() : ToTitle();
  ASSERT_EQ(Violated([&] { soak::check::AfterPass(hb, before); }), "");
  f.breakIt(hb);
  EXPECT_NE(Violated([&] { soak::check::AfterPass(hb, before); }).find(f.report),
            std::string::npos)
      << "got: " << Violated([&] { soak::check::AfterPass(hb, before); });
}

// The expected counts depend on the phase. Between games hPlayerRgn is null, so one extra region
// already makes "1 caller-owned"; in a game the figure's own region is the first and the extra one
// makes 2. The last argument turns each fault's name into a test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, SoakInvariantFaults,
    ::testing::Values(
        Fault{"UnknownScene", false, [](auto&) { sScene = "wait"; }, "not one of the eight"},
        Fault{"LeakedRegion", false, [](auto&) { RegionOfShape(0); },
              "1 caller-owned regions are alive while hPlayerRgn is null"},
        Fault{"TwoRegions", true, [](auto&) { RegionOfShape(3); }, "2 caller-owned regions"},
        Fault{"HitRegionGone", true, [](auto&) { plat::DeleteObject(hPlayerRgn); },
              "while hPlayerRgn is set"},
        Fault{"MessageBox", false, [](auto&) { plat::MsgBox("It failed."); },
              "a message box was shown"},
        Fault{"StrayWindow", false,
              [](auto&) {
                // CreateNative gives the window a native counterpart without any of the game's
                // forms knowing of it.
                g_stray = std::make_unique<plat::Window>(kStray);
                g_stray->CreateNative();
              },
              "windows are alive but only"},
        Fault{"BalloonLeft", true, [](auto&) { frmC.Get(); }, "frmC is still loaded"},
        Fault{"DialogLeft", false, [](auto&) { frm_Version.Get(); },
              "the version dialog is still loaded after its modal call"},
        Fault{"BombBetweenGames", false, [](auto&) { aBomb[2]->SetVisible(true); },
              "frmBomb(2) shows between games"},
        Fault{"ParticleBetweenGames", false, [](auto&) { aDot[7]->SetVisible(true); },
              "frmDot(7) shows between games"},
        Fault{"PanelOffTheFloor", false,
              [](auto& hb) {
                // The configuration is copied, changed and put back whole. The floor line moves
                // with the work area while the panel stays where the last pass put it, and that
                // gap is what the check reports.
                plat::headless::ScreenConfig c = hb.Config();
                c.workAreaHeightPx -= 30;  // the taskbar grew; no pass has placed the panel
                hb.Configure(c);
              },
              "the floor line at 708 px"},
        Fault{"FigureHidden", true, [](auto&) { frmPlayer->SetVisible(false); },
              "the figure does not show during a game"},
        Fault{"PanelInGame", true, [](auto&) { frmStart->SetVisible(true); },
              "the start panel shows during a game"},
        Fault{"HitRegionOfAnotherShape", true,
              [](auto&) { ReplacePlayerRgn(RegionOfShape(7)); },
              "the figure's outline and its hit-test region differ"}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag given to AfterShutdown says whether frmMenu may still be loaded: the same state is
// reported with false and accepted with true. frmPoint, by contrast, has to survive Shutdown, so
// unloading it is a violation.
TEST_F(SoakInvariants, ShutdownLeavesOnlyTheGoalDotAndTheMenuOwner) {
  ToTitle();
  frmMenu.Get();
  Shutdown();
  EXPECT_NE(Violated([&] { soak::check::AfterShutdown(hb, false); }).find("frmMenu is still"),
            std::string::npos);
  EXPECT_EQ(Violated([&] { soak::check::AfterShutdown(hb, true); }), "");
  frmPoint.Unload();
  EXPECT_NE(Violated([&] { soak::check::AfterShutdown(hb, true); }).find("frmPoint is gone"),
            std::string::npos);
  // frmPoint is still unloaded here, so the check has to name Form1 even with that other violation
  // present.
  Form1.Get();
  EXPECT_NE(Violated([&] { soak::check::AfterShutdown(hb, true); }).find("Form1 is still"),
            std::string::npos);
}

TEST_F(SoakInvariants, ResetLeavesNothing) {
  ToTitle();
  ResetGameState();
  ASSERT_EQ(Violated([&] { soak::check::AfterReset(hb); }), "");
  // After a reset even frmMenu counts as a leftover, though a shutdown may leave it.
  frmMenu.Get();
  EXPECT_NE(Violated([&] { soak::check::AfterReset(hb); }).find("alive after the reset"),
            std::string::npos);
}

}  // namespace
