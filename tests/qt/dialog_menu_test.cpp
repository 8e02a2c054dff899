// The modal parts on a real desktop: the version dialog's keys, close box and modality,
// and the pop-up menu. Each test drives the desktop from a timer inside the modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <sstream>
#include <vector>

#include "platform/api.h"
#include "tests/qt/desktop.h"
#include "tests/qt/show_at.h"

namespace {

using desk::Events;

// Steps run one after another from a timer of the modal loop; a step returns true when
// it is done. Whatever happens, after a while the watchdog runs.
class Script {
 public:
  Script(std::vector<std::function<bool()>> steps, std::function<void()> watchdog)
      : steps_(std::move(steps)), watchdog_(std::move(watchdog)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start(25);
  }
  bool Finished() const { return next_ == steps_.size(); }

 private:
  void Step() {
    if (++ticks_ > 15000 / 25) {
      timer_.stop();
      watchdog_();
      return;
    }
    if (next_ < steps_.size() && steps_[next_]()) ++next_;
  }
  std::vector<std::function<bool()>> steps_;
  std::function<void()> watchdog_;
  QTimer timer_;
  size_t next_ = 0;
  int ticks_ = 0;
};

std::function<bool()> Pause(int ms) {
  auto left = std::make_shared<int>(ms / 25);
  return [left] { return --*left <= 0; };
}

std::string Hex(uint64_t id) {
  std::ostringstream s;
  s << "0x" << std::hex << id;
  return s.str();
}

plat::Form<>* g_dialog = nullptr;
int g_buttonClicks = 0, g_closeBoxes = 0;

const plat::Color kIconPixels[32 * 32] = {};
const plat::Picture kIcon{32, 32, kIconPixels};
const plat::Font kMincho{"ＭＳ Ｐ明朝", 11.25f, true, 128};
const plat::Font kTimes{"Times New Roman", 9.75f, true, 0};
const plat::LabelDesign kLabels[] = {
    {.left = 675, .top = 180, .width = 2295, .height = 285, .text = "よけよけタロウ", .font = &kMincho},
    {.left = 1515, .top = 525, .width = 1515, .height = 285, .text = "Version 1.0.0", .font = &kTimes},
    {.left = 780, .top = 930, .width = 2775, .height = 225, .text = "遊んでくれてありがとう"}};
const plat::ImageDesign kImages[] = {{180, 210, 480, 480, &kIcon}};
const plat::LineDesign kLines[] = {
    {-135, 870, 10330, 870, plat::RGB(255, 255, 255), 1},
    {-45, 885, 10330, 885, 0, 2, true},
    {-60, 870, 10330, 870, plat::RGB(255, 255, 255), 1}};
const plat::ButtonDesign kButtons[] = {{3075, 120, 795, 345, "OK", true, [] {
                                          ++g_buttonClicks;
                                          g_dialog->Unload();
                                        }}};
const plat::WindowDesign kDialog{.name = "frm_Version",
                                 .kind = plat::WindowKind::kDialog,
                                 .width = 3945,
                                 .height = 1125,
                                 .centered = true,
                                 .caption = "バージョン情報",
                                 .icon = &kIcon,
                                 .closeBox = [] {
                                   ++g_closeBoxes;
                                   g_dialog->Unload();
                                 },
                                 .labels = kLabels,
                                 .images = kImages,
                                 .buttons = kButtons,
                                 .lines = kLines};

class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    g_dialog = &dialog_;
    g_buttonClicks = g_closeBoxes = 0;
    Events().clear();
  }
  // The dialog has the keyboard: keys sent now reach it.
  bool Active() { return dialog_.Loaded() && dialog_.Peek()->Visible() && Widget()->isActiveWindow(); }
  QWidget* Widget() { return &desk::WidgetOf(*dialog_.Peek()); }
  std::function<void()> Watchdog() {
    return [this] { dialog_.Unload(); };
  }
  plat::Form<> dialog_{kDialog};
};

TEST_F(DialogTest, EscapeDoesNothingEnterPressesTheDefaultOthersTakeNoInput) {
  static const plat::WindowDesign spriteDesign{.name = "frmStart", .mouseDown = desk::Down<1>};
  plat::Window sprite(spriteDesign);
  desk::ShowAt(sprite, 20, 20, 40, 40);

  bool openAfterEscape = false;
  std::string hints, state, name, motif, type, owner, actions;
  const uint64_t id = desk::XWindowOf(*dialog_);
  Script script(
      {[this] { return Active(); },
       [&] {
         hints = desk::Run("xprop -id " + Hex(id) + " WM_NORMAL_HINTS");
         state = desk::Run("xprop -id " + Hex(id) + " _NET_WM_STATE");
         name = desk::Run("xprop -id " + Hex(id) + " _NET_WM_NAME");
         motif = desk::Run("xprop -id " + Hex(id) + " _MOTIF_WM_HINTS");
         type = desk::Run("xprop -id " + Hex(id) + " _NET_WM_WINDOW_TYPE");
         owner = desk::Run("xprop -id " + Hex(id) + " WM_TRANSIENT_FOR");
         actions = desk::Run("xprop -id " + Hex(id) + " _NET_WM_ALLOWED_ACTIONS");
         if (const char* dir = std::getenv("TARO_SHOT_DIR"))
           desk::Run(std::string("import -window root ") + dir + "/dialog.png");
         desk::Click(40, 40);
         desk::Keys("Escape");
         return true;
       },
       Pause(400),
       [&] {
         openAfterEscape = dialog_.Loaded();
         desk::Keys("Return");
         return true;
       }},
      Watchdog());
  dialog_->ShowModal();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(openAfterEscape);
  EXPECT_EQ(g_buttonClicks, 1);
  EXPECT_EQ(g_closeBoxes, 0);
  EXPECT_FALSE(dialog_.Loaded());
  EXPECT_TRUE(Events().empty()) << "the sprite took a press while the dialog was up";

  EXPECT_NE(name.find("バージョン情報"), std::string::npos) << name;
  EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << state;
  EXPECT_NE(state.find("_NET_WM_STATE_MODAL"), std::string::npos) << state;
  // A fixed size: the smallest and the largest size are the design's.
  EXPECT_NE(hints.find("minimum size: 263 by 75"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 263 by 75"), std::string::npos) << hints;
  // A fixed dialog frame: moved and closed, never resized, minimised or maximised; a title
  // and a border but no resize handle or buttons but the close box.
  EXPECT_NE(motif.find("= 0x3, 0x24, 0x1a"), std::string::npos) << motif;
  // A utility window first, which KWin does not offer to minimise, a dialog after it
  // for one that does not know that type; transient for nothing, as a window transient for
  // one that is not shown may be minimised.
  EXPECT_NE(type.find("= _NET_WM_WINDOW_TYPE_UTILITY, _NET_WM_WINDOW_TYPE_DIALOG"),
            std::string::npos) << type;
  EXPECT_NE(owner.find("not found"), std::string::npos) << owner;
  for (const char* action : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
    EXPECT_EQ(actions.find(std::string("_NET_WM_ACTION_") + action), std::string::npos)
        << actions;
  // The caption fits the title bar: a window manager centres it between the icon and the
  // buttons, which take less than half of a title bar of the design's width.
  EXPECT_LE(QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf8(kDialog.caption)),
            263 / 2);

  // Other windows take input again.
  desk::Click(40, 40);
  EXPECT_TRUE(desk::WaitForEvents(1));
}

TEST_F(DialogTest, CloseBoxGoesToTheHandlerAndOpensFreshNextTime) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    g_closeBoxes = 0;
    // The window manager's close, as its caption bar's close box sends it.
    Script script({[this] { return Active(); }, [] { desk::Keys("alt+F4"); return true; }},
                  Watchdog());
    dialog_->ShowModal();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(g_closeBoxes, 1);
    EXPECT_EQ(g_buttonClicks, 0);
    EXPECT_FALSE(dialog_.Loaded());
  }
  desk::PumpFor(50);
  EXPECT_EQ(desk::Backend().PendingDeletions(), 0u);
}

TEST(MessageBox, OkBoxWithTheCaptionClosesWithEnter) {
  std::string name;
  Script script({[] {
                   const QWidget* box = QApplication::activeModalWidget();
                   return box && box->isActiveWindow();
                 },
                 [&] {
                   const QWidget* box = QApplication::activeModalWidget();
                   name = desk::Run("xprop -id " + Hex(box->winId()) + " _NET_WM_NAME");
                   desk::Keys("Return");
                   return true;
                 }},
                [&] {
                  if (QWidget* box = QApplication::activeModalWidget()) box->close();
                });
  plat::MsgBox("It failed in reading of region data.");
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(name.find(plat::kAppTitle), std::string::npos) << name;
}

int g_chosen = -1;

TEST(PopupMenu, ReturnsTheChosenItemCountingSeparators) {
  static const plat::MenuItem items[] = {
      {"バージョン情報", [] { g_chosen = 0; }}, {"-", nullptr}, {"終了", [] { g_chosen = 2; }}};
  static const plat::Menu menu{"mpop", items};
  static const plat::WindowDesign design{.name = "frmStart"};
  plat::Window owner(design);
  desk::ShowAt(owner, 300, 300, 40, 40, 100);
  desk::PointerTo(320, 320);

  struct Case {
    const char* keys;
    int chosen;
  } cases[] = {{"Down Down Return", 2}, {"Down Return", 0}, {"Escape", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    g_chosen = -1;
    Script script({[] { return QApplication::activePopupWidget() != nullptr; },
                   [&] { desk::Keys(c.keys); return true; }},
                  [] {
                    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                  });
    owner.PopupMenu(menu);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(g_chosen, c.chosen);
  }
}

}  // namespace
