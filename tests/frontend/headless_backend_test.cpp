// The in-memory backend's own promises: regions and their owners, the clock, the metrics,
// the failure injection and the render of the desktop.
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/headless_fixture.h"

using plat::Color;
using plat::Form;
using plat::Rect;
using plat::headless::Image;
using plat::headless::ProcessEnded;

namespace {

using RegionTest = HeadlessTest;

TEST_F(RegionTest, ARegionIsTheUnionOfItsRecordsRectangles) {
  // The rectangles share no pixel, and the second handle gets the same outline, so the checks can
  // tell a region's identity from its shape.
  plat::RegionHandle a = MakeRegion({{7, 0, 10, 1}, {0, 1, 2, 3}});
  plat::RegionHandle b = MakeRegion({{7, 0, 10, 1}, {0, 1, 2, 3}});
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);  // the same outline twice is two regions
  EXPECT_EQ(hb.LiveRegionCount(), 2u);
  ASSERT_NE(hb.Region(a), nullptr);
  EXPECT_EQ(hb.Region(a)->Rects().size(), 2u);
  // Right and bottom edges are exclusive on both sides of the test. The region's first rectangle
  // covers columns 7 to 9 of row 0, and {9, 0, 11, 1} covers columns 9 and 10, so they meet in one
  // pixel. {1, 2, 2, 3} is the single pixel (1, 2), inside the second rectangle's columns 0 to 1
  // and rows 1 to 2.
  const struct {
    Rect rect;
    bool meets;
  } cases[] = {
      {{9, 0, 11, 1}, true},    // shares column 9
      {{10, 0, 12, 5}, false},  // right edges are exclusive
      {{2, 0, 7, 1}, false},    // between the two
      {{1, 2, 2, 3}, true},
      {{-5, -5, 0, 0}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::RectInRegion(a, &c.rect), c.meets) << c.rect.left << "," << c.rect.top;
  EXPECT_FALSE(plat::RectInRegion(nullptr, &cases[0].rect));

  EXPECT_TRUE(plat::DeleteObject(a));
  EXPECT_FALSE(plat::DeleteObject(a));  // already gone
  EXPECT_FALSE(plat::DeleteObject(nullptr));
  EXPECT_FALSE(plat::RectInRegion(a, &cases[0].rect));
  EXPECT_EQ(hb.LiveRegionCount(), 1u);
  EXPECT_TRUE(plat::DeleteObject(b));
}

TEST_F(RegionTest, ABadRecordMakesNoRegion) {
  std::vector<uint8_t> bytes = RegionRecord({{0, 0, 4, 4}});
  // Byte 4 is the low byte of the header's second 32-bit field, its type, which is 1 for a list of
  // rectangles.
  bytes[4] = 2;  // not a rectangle record
  EXPECT_EQ(plat::ExtCreateRegion(nullptr, uint32_t(bytes.size()), bytes.data()), nullptr);
  EXPECT_EQ(plat::ExtCreateRegion(nullptr, 0, bytes.data()), nullptr);  // an empty slot
  EXPECT_EQ(hb.LiveRegionCount(), 0u);
}

TEST_F(RegionTest, AnAppliedRegionBelongsToTheWindowSystem) {
  Form<> form{kSprite};
  plat::RegionHandle r = MakeRegion({{0, 0, 4, 4}});
  // Success hands the region over: its handle leaves the live count, stops resolving and can no
  // longer be deleted, while the outline lives on in the window's state.
  ASSERT_EQ(plat::SetWindowRgn(form->hWnd(), r, true), 1);
  EXPECT_EQ(hb.LiveRegionCount(), 0u);
  EXPECT_EQ(hb.Region(r), nullptr);
  EXPECT_FALSE(plat::DeleteObject(r));  // not the program's to delete any more
  // Held by reference, so the checks after each later SetWindowRgn see the current state without
  // asking for it again.
  const auto& s = StateOf(*form);
  ASSERT_TRUE(s.region.has_value());
  EXPECT_TRUE(s.region->Contains(3, 3));
  EXPECT_FALSE(s.region->Contains(4, 3));
  EXPECT_EQ(s.outlineChanges, 1u);

  ASSERT_EQ(plat::SetWindowRgn(form->hWnd(), MakeRegion({{4, 0, 8, 4}}), true), 1);
  EXPECT_TRUE(s.region->Contains(4, 3));  // the new outline replaces the old
  EXPECT_FALSE(s.region->Contains(3, 3));
  EXPECT_EQ(s.outlineChanges, 2u);

  // Taking the outline away counts as a change too, the third. The refused call with a deleted
  // handle below must leave the count there.
  EXPECT_EQ(plat::SetWindowRgn(form->hWnd(), nullptr, true), 1);
  EXPECT_FALSE(s.region.has_value());  // the whole rectangle again
  plat::RegionHandle deleted = MakeRegion({{0, 0, 4, 4}});
  plat::DeleteObject(deleted);
  EXPECT_EQ(plat::SetWindowRgn(form->hWnd(), deleted, true), 0);
  EXPECT_EQ(s.outlineChanges, 3u);
}

TEST_F(RegionTest, InjectedFailuresHitOnceAndLeaveTheRegionWithItsOwner) {
  Form<> form{kSprite};
  // The injected failure is used up by the next creation, so the first MakeRegion gives null and
  // the second succeeds.
  hb.FailNextRegionCreate();
  EXPECT_EQ(MakeRegion({{0, 0, 4, 4}}), nullptr);
  plat::RegionHandle r = MakeRegion({{0, 0, 4, 4}});
  ASSERT_NE(r, nullptr);

  hb.FailNextApplyRegion();
  // Taken just before the failing call, to show that a refused outline never counts as a screen
  // call.
  const uint64_t calls = hb.ScreenCalls();
  EXPECT_EQ(plat::SetWindowRgn(form->hWnd(), r, true), 0);
  EXPECT_EQ(hb.ScreenCalls(), calls);
  EXPECT_FALSE(StateOf(*form).region.has_value());
  EXPECT_EQ(StateOf(*form).outlineChanges, 0u);
  EXPECT_EQ(hb.LiveRegionCount(), 1u);  // still the caller's
  // The same handle works on a second try because the failure left it with the caller, who must
  // otherwise delete it.
  EXPECT_EQ(plat::SetWindowRgn(form->hWnd(), r, true), 1);
  EXPECT_EQ(hb.LiveRegionCount(), 0u);
}

using BackendTest = HeadlessTest;

TEST_F(BackendTest, MetricsGiveTheWorkAreaAsTheirSum) {
  // The full-screen height leaves out the caption, so the two are added to get the work area: 719
  // + 19 = 738.
  EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CYFULLSCREEN) +
                plat::GetSystemMetrics(plat::SM_CYCAPTION),
            738);
  EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CYCAPTION), 19);
  EXPECT_EQ(plat::GetSystemMetrics(0), 0);
  plat::headless::ScreenConfig top;
  top.workAreaTopPx = 30;  // a taskbar at the top: the sum reaches the work area's bottom
  top.workAreaHeightPx = 738;
  top.tppY = 12.5f;
  hb.Configure(top);
  // 30 + 738 puts the work area's bottom at 768, and taking off the caption's 19 gives 749.
  EXPECT_EQ(plat::GetSystemMetrics(plat::SM_CYFULLSCREEN), 749);
  EXPECT_EQ(plat::Screen.TwipsPerPixelY(), 12.5f);
  // The screen's height in twips covers all 768 rows, not just the work area.
  EXPECT_EQ(plat::Screen.Height(), 768 * 12.5f);
}

TEST_F(BackendTest, TheClockMovesOnlyBySleepsAndWraps) {
  // Sixteen ticks short of the 32-bit wrap: 0xFFFFFFF0 + 40 passes zero and leaves 24, which is
  // 0x18.
  hb.SetTickCount(0xFFFFFFF0u);
  plat::Sleep(40);
  plat::Sleep(0);
  EXPECT_EQ(plat::GetTickCount(), 0x18u);
  // Advance moves the clock without being recorded as a sleep, whereas Sleep(0) is recorded
  // without moving the clock.
  hb.Advance(2);
  EXPECT_EQ(plat::GetTickCount(), 0x1Au);
  EXPECT_EQ(hb.Sleeps(), (std::vector<uint32_t>{40, 0}));
  hb.ClearSleeps();
  EXPECT_TRUE(hb.Sleeps().empty());
  EXPECT_EQ(plat::GetTickCount(), 0x1Au);
}

TEST_F(BackendTest, MessageBoxIsRecordedAndEndThrows) {
  plat::MsgBox("It failed in reading of region data.");
  ASSERT_EQ(hb.MessageBoxes().size(), 1u);
  EXPECT_EQ(hb.MessageBoxes()[0].text, "It failed in reading of region data.");
  EXPECT_EQ(hb.MessageBoxes()[0].caption, "よけよけタロウ");
  // Ending the process is an exception here, so the test outlives it and can read the exit code.
  // FAIL catches an End that comes back.
  try {
    plat::End(3);
    FAIL() << "End returned";
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.code, 3);
  }
}

TEST_F(BackendTest, TheLogNamesEachScreenCall) {
  Form<> form{kSprite}, above{kDisabled};
  // Both windows are used once before the count is taken and logging starts, so that the entries
  // below come from the five statements alone.
  form.Get();
  above->SetVisible(true);  // so that the Show raises
  const uint64_t before = hb.ScreenCalls();
  hb.logging = true;
  form->Move(6000, 10590);
  form->Show();
  form->SetBackColor(0x000000FF);
  form->Print("GO!");
  form->Cls();
  // At 15 twips a pixel, 6000 and 10590 become 400 and 706. Show accounts for two entries, visible
  // and raise, which is why five statements make six calls.
  EXPECT_EQ(hb.log, (std::vector<std::string>{
                        "geometry frmTestSprite 400 706 32 32", "visible frmTestSprite 1",
                        "raise frmTestSprite", "backcolor frmTestSprite 255",
                        "text frmTestSprite 0 0 GO!", "clear frmTestSprite"}));
  EXPECT_EQ(hb.ScreenCalls() - before, 6u);
}

// ---- The render.

class RenderTest : public HeadlessTest {
 protected:
  static constexpr Color kBackdrop = 0x00707060;
  static constexpr Color kTaskbar = plat::RGB(16, 32, 96);
};

TEST_F(RenderTest, AShapedWindowPaintsOnlyInsideItsOutline) {
  static constexpr Color kPixels[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF};
  static constexpr plat::Picture kPicture{2, 2, kPixels};
  Form<> below{kDisabled};  // 20 x 10 at 0, 0, light grey
  Form<> form{kSprite};
  form->Move(0, 0);
  form->SetPicture(&kPicture);
  // The first rectangle is one pixel larger each way than the 2 x 2 picture, so (2, 2) shows the
  // back colour. The second lies wholly beyond the picture.
  ASSERT_EQ(plat::SetWindowRgn(form->hWnd(), MakeRegion({{0, 0, 3, 3}, {10, 0, 12, 2}}), true), 1);
  // Shown first so that the shaped form ends up above it.
  below->Show();
  form->Show();
  const Image image = hb.Render();
  ASSERT_EQ(image.width, 1024);
  ASSERT_EQ(image.height, 768);
  EXPECT_EQ(image.At(0, 0), 0x000000FFu);  // the picture, unscaled, from the corner
  EXPECT_EQ(image.At(1, 0), 0x0000FF00u);
  EXPECT_EQ(image.At(1, 1), 0x00FFFFFFu);
  EXPECT_EQ(image.At(2, 2), 0x00000000u);  // beyond the picture: the back colour
  EXPECT_EQ(image.At(11, 1), 0x00000000u);
  EXPECT_EQ(image.At(5, 1), 0x00E0E0E0u);   // outside the outline: the window below
  EXPECT_EQ(image.At(12, 0), 0x00E0E0E0u);
  // Column 25 is within the form's 32 columns but outside its outline, and past the 20 columns of
  // the window below.
  EXPECT_EQ(image.At(25, 1), kBackdrop);    // outside both
  EXPECT_EQ(image.At(10, 5), 0x00E0E0E0u);

  form->SetVisible(false);
  EXPECT_EQ(hb.Render().At(0, 0), 0x00E0E0E0u);
}

TEST_F(RenderTest, TheTaskbarCoversWhatReachesBelowTheFloor) {
  Form<> form{kSprite};
  // The left edge is 1500 / 15 = 100, so column 110 runs through the sprite and column 0 misses
  // it.
  form->Move(1500, 720 * 15);  // rows 720 to 751; the floor is at 738
  form->Show();
  Image image = hb.Render();
  EXPECT_EQ(image.At(110, 737), 0x00000000u);
  EXPECT_EQ(image.At(110, 738), kTaskbar);
  EXPECT_EQ(image.At(110, 751), kTaskbar);
  EXPECT_EQ(image.At(0, 767), kTaskbar);
  EXPECT_EQ(image.At(0, 737), kBackdrop);

  plat::headless::ScreenConfig tall;
  // Only the taskbar moves down. The floor stays at 738, which leaves rows 738 to 747 belonging to
  // neither sprite nor taskbar.
  tall.taskbarTopPx = 748;
  hb.Configure(tall);
  image = hb.Render();
  EXPECT_EQ(image.At(110, 737), 0x00000000u);
  EXPECT_EQ(image.At(110, 747), kBackdrop);  // below the floor the sprite shows nothing
  EXPECT_EQ(image.At(110, 748), kTaskbar);
}

// In pixels the rule runs along row 5 from column -9 to beyond 680, past both sides of the
// 40-pixel strip, so the window has to cut it.
constexpr plat::LineDesign kRule[] = {
    {.x1 = -135, .y1 = 75, .x2 = 10330, .y2 = 75, .color = 0x00FFFFFF, .widthPx = 1}};
constexpr plat::WindowDesign kStrip{.name = "frmStrip", .left = 0, .top = 0, .width = 600,
                                    .height = 225, .backColor = 0, .lines = kRule};

TEST_F(RenderTest, LinesAndTextDrawOverTheWindowAndStayInsideIt) {
  Form<> form{kStrip};  // 40 x 15 pixels
  form->Show();
  form->SetForeColor(0x0000FFFF);
  form->Print("A B");
  const Image image = hb.Render();
  EXPECT_EQ(image.At(0, 5), 0x00FFFFFFu);  // the rule, cut at the window's edges
  EXPECT_EQ(image.At(39, 5), 0x00FFFFFFu);
  EXPECT_EQ(image.At(40, 5), kBackdrop);
  // Text is rendered as solid blocks, so no font is needed. The samples at columns 3, 9 and 15
  // fall in successive character cells, on a row clear of the rule.
  EXPECT_EQ(image.At(3, 7), 0x0000FFFFu);  // a block for "A"
  EXPECT_EQ(image.At(9, 7), 0x00000000u);  // a blank for the space
  EXPECT_EQ(image.At(15, 7), 0x0000FFFFu);  // a block for "B"
}

// ---- The image files.

std::string Slurp(const std::filesystem::path& path) {
  // Binary mode matters: a text stream may translate the line ends and stop at the 0x1A that the
  // PNG signature contains.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t BE32(const std::string& s, size_t at) {
  // PNG stores its integers high byte first. The uint8_t casts keep bytes from 0x80 up from being
  // sign-extended, and the caller must make sure that four bytes are there.
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

// The pixel bytes of a PNG made of stored deflate blocks, read back block by block.
std::string StoredPixels(const std::string& png) {
  std::string z;
  // Chunks start after the 8-byte signature. Each has a 4-byte length, a 4-byte type, the data and
  // a 4-byte checksum, hence the step of 12 + len. The image data may be split over several IDAT
  // chunks, so they are joined before decoding.
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t len = BE32(png, at);
    if (png.compare(at + 4, 4, "IDAT") == 0) z += png.substr(at + 8, len);
    at += 12 + len;
  }
  std::string raw;
  bool last = false;
  // Skips the 2-byte zlib header. Stored blocks begin on whole bytes: a flag byte with the
  // last-block bit lowest and the block type in the next two, then the length and its complement,
  // low byte first.
  for (size_t at = 2; !last && at + 5 <= z.size();) {
    last = z[at] & 1;
    EXPECT_EQ(z[at] & 6, 0) << "not a stored block";
    const uint32_t len = uint8_t(z[at + 1]) | uint32_t(uint8_t(z[at + 2])) << 8;
    const uint32_t nlen = uint8_t(z[at + 3]) | uint32_t(uint8_t(z[at + 4])) << 8;
    // The second length is the first with its bits flipped, so 0x0005 pairs with 0xFFFA and the
    // two XOR to 0xFFFF.
    EXPECT_EQ(len ^ nlen, 0xFFFFu);
    raw += z.substr(at + 5, len);
    at += 5 + len;
  }
  // Fails if the data ran out before a block marked as last.
  EXPECT_TRUE(last);
  return raw;
}

TEST_F(RenderTest, WritesAPngAndAPpmOfTheDesktop) {
  Form<> form{kSprite};
  form->Move(0, 0);
  // Three different channel values, so that a swapped channel order would show in the files.
  form->SetBackColor(plat::RGB(1, 2, 3));
  form->Show();
  const Image image = hb.Render();
  // A name of this process's own, since several test runs may share the temporary folder.
  const auto dir = std::filesystem::temp_directory_path();
  const std::string stem = "headless_render_test_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto png = dir / (stem + ".png");
  const auto ppm = dir / (stem + ".ppm");
  ASSERT_TRUE(image.WritePng(png.string()));
  ASSERT_TRUE(image.WritePpm(ppm.string()));

  const std::string bytes = Slurp(png);
  // 33 bytes are the signature and the whole IHDR chunk, 8 + 4 + 4 + 13 + 4, so the fixed offsets
  // below stay in range.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(BE32(bytes, 16), 1024u);
  EXPECT_EQ(BE32(bytes, 20), 768u);
  EXPECT_EQ(bytes.substr(24, 2), std::string("\x08\x02", 2));  // 8-bit RGB
  // IEND carries no data, so its type sits just before the final 4-byte checksum.
  EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND");
  const std::string raw = StoredPixels(bytes);
  ASSERT_EQ(raw.size(), 768u * (1 + 1024 * 3));  // several blocks of at most 64 KiB
  // The explicit length is needed because the literal starts with a zero byte, which would
  // otherwise end the string at once.
  EXPECT_EQ(raw.substr(0, 4), std::string("\0\1\2\3", 4));  // filter byte, then red first
  const size_t lastRow = 767u * (1 + 1024 * 3);
  EXPECT_EQ(raw.substr(lastRow, 4), std::string("\0\x10\x20\x60", 4));  // the taskbar

  const std::string p6 = Slurp(ppm);
  EXPECT_EQ(p6.substr(0, 15), "P6\n1024 768\n255");
  // The header is 3 + 9 + 4 = 16 bytes with its last newline. PPM rows have no filter byte, so the
  // pixels follow directly.
  EXPECT_EQ(p6.size(), 16u + 1024u * 768u * 3u);
  EXPECT_EQ(p6.substr(16, 3), "\1\2\3");
  std::filesystem::remove(png);
  std::filesystem::remove(ppm);

  const auto missing = dir / "headless-no-such-dir" / "x.png";
  EXPECT_FALSE(image.WritePng(missing.string()));
  EXPECT_FALSE(image.WritePpm(missing.string()));
  // This folder took a file a moment ago, so the refusal comes from the image being empty.
  EXPECT_FALSE(Image{}.WritePng(png.string()));
}

}  // namespace
