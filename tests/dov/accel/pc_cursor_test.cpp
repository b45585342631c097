// The library's cursor in full screen through the support library, on each emulated card: the
// user's mouse motion over the full-screen window moves it, the program's own placing too, and
// the card shows the arrow there with the screen put back where it was.
#include <string>
#include <vector>

#include "dov/dovwin/cursor.h"
#include "platform/backend/clock.h"
#include "platform/fs/path.h"
#include "platform/pc/accel.h"
#include "platform/pc/af_file.h"
#include "platform/win32/script.h"
#include "tests/dov/files.h"
#include "tests/dov/vga/vga_fixture.h"

namespace pc_cursor_test {

namespace pc = vgatest::pc;
namespace fsd = vgatest::fsd;
namespace af = vz::platform::pc::af;
namespace w32 = vz::platform::win32;

struct Mode {
  const char* driver;
  int mode;
  bool card, accelerator;
  color_t background;
};

class PcCursor : public vgatest::Vga {
 protected:
  void TearDown() override {
    vz::fs::set_drive_root("");
    Vga::TearDown();
  }

  // A fresh machine with the card (and accelerator) of `m`, and the library shown in its mode.
  DOVDC* display(const Mode& m) {
    restart();
    if (m.card) pc::install_card(fsd::card_of("svga"));
    if (m.accelerator) {
      pc::install_accelerator();
      vz::fs::set_drive_root(tmp.path("c"));
      std::filesystem::create_directories(tmp.path("c"));
      tmp.write("c/VBEAF.DRV", af::write_file(af::accelerator()));
    }
    freshLibrary();
    DOV_registerAllDispDriversExt(true, true, true, m.card, m.accelerator);
    DOV_registerAllMemDrivers();
    int driver = -1, mode = m.mode;
    if (!DOV_init(&driver, &mode, "")) return nullptr;
    DOV_registerFullScreenWindow(main);
    DOVDC* dc = DOV_createDisplayDC(1);
    if (dc) DOV_makeCurrentDC(dc);
    return dc;
  }

  // The user moves the mouse to (x, y) of the full-screen window; the messages are handled.
  static void userMoves(int x, int y) {
    w32::schedule_input(vz::platform::clock::now_ms() + 5,
                        {w32::InputEvent::Kind::mouse_move, x, y});
    vz::platform::clock::fake::advance(10);
    win32::MSG msg;
    while (win32::PeekMessage(&msg, nullptr, 0, 0, win32::PM_REMOVE)) win32::DispatchMessage(&msg);
  }

  // Pixels around the hot spot (hx, hy) on the card that differ from the arrow there (drawn) or
  // from the background (not drawn). The arrow's outline is black; its inside one colour, neither
  // black nor the background.
  int mismatches(int hx, int hy, bool drawn) const {
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = pc::scan_out(&w, &h);
    const uint32_t bg = shown[static_cast<size_t>(h - 1) * static_cast<size_t>(w) + 4];
    const uint32_t inside =
        hy + 1 < h
            ? shown[static_cast<size_t>(hy + 1) * static_cast<size_t>(w) + static_cast<size_t>(hx)]
            : 0;
    if (drawn && (inside == bg || inside == 0)) return -1;
    const cursor_t& c = *DOV_getDefCursor_();
    int bad = 0;
    for (int y = hy - 4; y < hy + 36; ++y)
      for (int x = hx - 4; x < hx + 36; ++x) {
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const int cx = x - hx + c.xHotSpot, cy = y - hy + c.yHotSpot;
        uint32_t want = bg;
        if (drawn && cx >= 0 && cy >= 0 && cx < 32 && cy < 32 &&
            (c.andMask[cy * 4 + cx / 8] & (0x80 >> (cx & 7))))
          want = (c.xorMask[cy * 4 + cx / 8] & (0x80 >> (cx & 7))) ? inside : 0;
        bad +=
            shown[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] != want;
      }
    return bad;
  }

  dovtest::TempDir tmp;
};

TEST_F(PcCursor, FollowsTheMouseOnEveryCard) {
  const Mode modes[] = {
      {"VGA8.DRV", 10, false, false, 1},
      {"VGAX.DRV", 7, false, false, 1},
      {"LINEAR16.DRV", 42, true, false, 0x001F},
      {"ACCEL16.DRV", 42, true, true, 0x001F},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.driver);
    DOVDC* dc = display(m);
    ASSERT_NE(dc, nullptr);
    ASSERT_STREQ(DOV_modeDriverName(m.mode), m.driver);
    const int w = dc->mi.xRes + 1, h = dc->mi.yRes + 1;
    DOV_setColor(m.background);
    DOV_fillRectCoord(0, 0, w, h);
    MS_show();
    ASSERT_EQ(mismatches(w / 2 - 1, h / 2 - 1, true), 0) << "shown at the screen's centre";

    userMoves(60, 50);
    int x = 0, y = 0;
    MS_getPos(&x, &y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({60, 50}));
    EXPECT_EQ(mismatches(60, 50, true), 0);
    EXPECT_EQ(mismatches(w / 2 - 1, h / 2 - 1, false), 0) << "the centre put back";
    if (m.accelerator) {
      const pc::AfCursorState& hw = pc::accelerator_cursor();
      EXPECT_EQ(std::vector<int>({hw.x, hw.y, hw.visible}), std::vector<int>({60, 50, 1}));
    }

    // Motion past the screen's edge stops at its last pixel.
    userMoves(w + 40, -30);
    MS_getPos(&x, &y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({w - 1, 0}));
    EXPECT_EQ(mismatches(60, 50, false), 0);
    EXPECT_EQ(mismatches(w - 1, 0, true), 0);

    // The program places it: the support library's mouse goes there as well.
    MS_moveTo(200, 120);
    MS_getPos(&x, &y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({200, 120}));
    fsdir::FD_getMousePos(&x, &y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({200, 120}));
    EXPECT_EQ(mismatches(200, 120, true), 0);
    EXPECT_EQ(mismatches(w - 1, 0, false), 0);

    MS_hide();
    EXPECT_EQ(mismatches(200, 120, false), 0);
    userMoves(100, 100);  // hidden: the screen stays as it is
    EXPECT_EQ(mismatches(100, 100, false), 0);
    MS_getPos(&x, &y);
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({100, 100}));
  }
}

}  // namespace pc_cursor_test
