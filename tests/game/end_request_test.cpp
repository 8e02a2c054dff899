// The system's request to end (a sprite closed from outside, the end of the session) ends
// the whole program as the exit tile does: every window unloaded in the game's order, and
// status 0, on the title, in play and with the version dialog up.
#include <functional>
#include <string>
#include <vector>

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "tests/game/stage_fixture.h"

namespace {

using plat::headless::ProcessEnded;

class EndRequestTest : public StageTest {
 protected:
  struct Ending {
    int code = -1;
    std::vector<std::string> loaded;     // at the moment of the request, in the game's order
    std::vector<std::string> destroyed;  // from then on, in order
  };

  // The windows loaded now, in the order the game's own shutdown unloads them.
  static std::vector<std::string> LoadedInShutdownOrder() {
    std::vector<plat::Window*> forms = {taro::Form1.Peek(), taro::frm_Version.Peek()};
    for (auto& bomb : taro::aBomb) forms.push_back(bomb.Peek());
    for (auto& dot : taro::aDot) forms.push_back(dot.Peek());
    for (auto* f : {&taro::frmC, &taro::frmR, &taro::frmL, &taro::frmPlayer, &taro::frmStart})
      forms.push_back(f->Peek());
    std::vector<std::string> names;
    for (plat::Window* w : forms)
      if (w) names.push_back(w->Name());
    return names;
  }

  // The program from its first pass; `act` runs at every pump (and in the dialog's loop)
  // with the pump's count, and `end` is called once, from within a pump, when it says so.
  Ending Run(const std::function<bool(int pump)>& act, const std::function<void()>& end) {
    Ending out;
    int pumps = 0;
    bool ended = false;
    struct NoEnd {};
    auto step = [&] {
      if (++pumps > 20000) throw NoEnd{};  // the request was not taken: no end will come
      if (ended || !act(pumps)) return;
      ended = true;
      out.loaded = LoadedInShutdownOrder();
      hb.log.clear();
      hb.logging = true;
      end();
    };
    hb.onPump = step;
    hb.onModal = step;
    try {
      taro::Main();
      ADD_FAILURE() << "the program returned";
    } catch (const ProcessEnded& e) {
      out.code = e.code;
    } catch (const NoEnd&) {
      ADD_FAILURE() << "the program ran on " << pumps - 1 << " pumps";
    }
    hb.onPump = nullptr;
    hb.onModal = nullptr;
    for (const std::string& line : hb.log)
      if (line.rfind("destroy ", 0) == 0) out.destroyed.push_back(line.substr(8));
    return out;
  }

  void ClickExitTile() {
    const plat::PixelGeometry& g = Px(*taro::frmStart);
    hb.InjectClick(g.x + 68, g.y + 28);
  }

  bool OnTitle() const { return taro::sScene == taro::kResetScr && taro::frmStart.Loaded(); }
};

TEST_F(EndRequestTest, ACloseFromOutsideOrTheSessionsEndEndsAsTheExitTileDoes) {
  // The exit tile on the title, the yardstick.
  const Ending tile = Run([&](int) { return OnTitle(); },
                          [&] { ClickExitTile(); });
  ASSERT_EQ(tile.code, 0);
  ASSERT_FALSE(tile.destroyed.empty());
  EXPECT_EQ(tile.destroyed, tile.loaded);

  // In play: from the first pump after the press that starts a game, some passes on.
  int started = 0;
  auto inPlay = [&](int pump) {
    if (!started && OnTitle()) {
      PressAt(*taro::frmStart, 10, 28);
      started = pump;
    }
    return started && pump > started + 30 && taro::sScene != taro::kResetScr;
  };
  const struct {
    const char* what;
    std::function<bool(int)> when;
    std::function<void()> end;
  } cases[] = {
      {"the start panel closed on the title", [&](int) { return OnTitle(); },
       [&] { hb.CloseFromOutside(*taro::frmStart); }},
      {"the session's end on the title", [&](int) { return OnTitle(); }, [&] { hb.EndSession(); }},
      {"the figure closed in play", inPlay, [&] { hb.CloseFromOutside(*taro::frmPlayer); }},
      {"the button closed in play", inPlay, [&] { hb.CloseFromOutside(*taro::Form1); }},
      {"the session's end in play", inPlay, [&] { hb.EndSession(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    taro::ResetGameState();
    started = 0;
    const Ending e = Run(c.when, c.end);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.destroyed, e.loaded);
    EXPECT_TRUE(taro::frmPlayer.Loaded() == false && taro::frmStart.Loaded() == false);
  }
  EXPECT_TRUE(started > 0) << "no game was started";
}

// With the version dialog up, a sprite closed from outside ends the program too, the
// dialog unloaded first; the dialog's own close box still closes only the dialog.
TEST_F(EndRequestTest, TheDialogsCloseBoxIsItsOwnAndASpriteClosedUnderItEndsAll) {
  int modalPasses = 0;
  bool asked = false;
  auto openDialog = [&](int) {
    if (!asked && OnTitle()) {
      asked = true;
      hb.QueueMenuChoice(0);  // the version item
      // Escape does nothing there: the dialog stays up for a few passes of its loop.
      for (int i = 0; i < 5; ++i) hb.QueueDialogAction(plat::headless::DialogAction::kEscape);
      PressAt(*taro::frmStart, 10, 28, plat::kRightButton);
    }
    if (taro::frm_Version.Loaded()) ++modalPasses;
    return modalPasses > 2;
  };
  const Ending e = Run(openDialog, [&] { hb.CloseFromOutside(*taro::frmStart); });
  EXPECT_EQ(e.code, 0);
  ASSERT_FALSE(e.loaded.empty());
  EXPECT_EQ(e.loaded[1], "frm_Version");
  EXPECT_EQ(e.destroyed, e.loaded);

  // The close box: the dialog goes, the program plays on to the exit tile.
  taro::ResetGameState();
  asked = false;
  modalPasses = 0;
  bool closedBox = false;
  const Ending tile = Run(
      [&](int pump) {
        openDialog(pump);
        if (taro::frm_Version.Loaded() && !closedBox) {
          closedBox = true;
          hb.CloseFromOutside(*taro::frm_Version);
        }
        return closedBox && !taro::frm_Version.Loaded() && OnTitle();
      },
      [&] { ClickExitTile(); });
  EXPECT_TRUE(closedBox);
  EXPECT_EQ(tile.code, 0);
  EXPECT_EQ(tile.destroyed, tile.loaded);
}

}  // namespace
