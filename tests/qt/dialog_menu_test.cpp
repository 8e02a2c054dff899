// The modal parts on a real desktop: the version dialog's keys, close box and modality,
// and the pop-up menu. Each test drives the desktop from a timer inside the modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/api.h"
#include "tests/qt/desktop.h"
#include "tools/common/xcb/properties.h"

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

// What the dialog asks of its frame, as the X server has it; atoms by name.
struct FrameProperties {
  std::string name;  // _NET_WM_NAME
  std::vector<std::string> state, types, actions;
  std::vector<uint32_t> hints, motif;  // WM_NORMAL_HINTS, _MOTIF_WM_HINTS
  bool hasOwner = false;               // WM_TRANSIENT_FOR
};

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

FrameProperties ReadFrameProperties(uint64_t id) {
  xh::Connection& x = desk::X();
  const auto w = xcb_window_t(id);
  auto names = [&](const char* prop) {
    std::vector<std::string> out;
    for (uint32_t a : xh::Values32(x, w, x.Atom(prop), XCB_ATOM_ATOM)) out.push_back(x.AtomName(a));
    return out;
  };
  FrameProperties f;
  f.name = xh::Utf8(x, w, "_NET_WM_NAME");
  f.state = names("_NET_WM_STATE");
  f.types = names("_NET_WM_WINDOW_TYPE");
  f.actions = names("_NET_WM_ALLOWED_ACTIONS");
  f.hints = xh::Values32(x, w, XCB_ATOM_WM_NORMAL_HINTS);
  f.motif = xh::Values32(x, w, x.Atom("_MOTIF_WM_HINTS"));
  f.hasOwner = xh::Exists(xh::TakeProperty(x, xh::AskProperty(x, w, XCB_ATOM_WM_TRANSIENT_FOR)));
  return f;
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
  FrameProperties frame;
  const uint64_t id = desk::XWindowOf(*dialog_);
  Script script(
      {[this] { return Active(); },
       [&] {
         frame = ReadFrameProperties(id);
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

  EXPECT_NE(frame.name.find("バージョン情報"), std::string::npos) << frame.name;
  for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_MODAL"})
    EXPECT_TRUE(Has(frame.state, state)) << state;
  // A fixed size: the smallest and the largest size are the design's (WM_NORMAL_HINTS:
  // flags, x, y, w, h, min w, min h, max w, max h; 16 and 32 flag the min and max sizes).
  ASSERT_GE(frame.hints.size(), 9u);
  EXPECT_EQ(frame.hints[0] & 48, 48u);
  EXPECT_EQ(std::vector<uint32_t>(frame.hints.begin() + 5, frame.hints.begin() + 9),
            (std::vector<uint32_t>{263, 75, 263, 75}));
  // A fixed dialog frame: moved and closed, never resized, minimised or maximised; a title
  // and a border but no resize handle or buttons but the close box.
  ASSERT_GE(frame.motif.size(), 3u);
  EXPECT_EQ(std::vector<uint32_t>(frame.motif.begin(), frame.motif.begin() + 3),
            (std::vector<uint32_t>{0x3, 0x24, 0x1a}));
  // A utility window first, which KWin does not offer to minimise, a dialog after it
  // for one that does not know that type; transient for nothing, as a window transient for
  // one that is not shown may be minimised.
  ASSERT_GE(frame.types.size(), 2u);
  EXPECT_EQ(frame.types[0], "_NET_WM_WINDOW_TYPE_UTILITY");
  EXPECT_EQ(frame.types[1], "_NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_FALSE(frame.hasOwner);
  for (const char* action : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
    EXPECT_FALSE(Has(frame.actions, std::string("_NET_WM_ACTION_") + action)) << action;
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
                   name = xh::Utf8(desk::X(), xcb_window_t(box->winId()), "_NET_WM_NAME");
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
