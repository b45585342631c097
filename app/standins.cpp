/*
 * Picks, in vz_main, what the program runs: the moving test card, one arena, the arena hashes, the
 * data check or the game. The choice comes from the constructor and show_arena, so both must be
 * settled before vz_main is entered. The hashes and the data check leave a failure count and a ran
 * flag behind for the caller to read. The test card runs its own frame loop and does not start the
 * game host.
 */
#include "app/standins.h"

#include "app/arena_view.h"
#include "app/data_check.h"
#include "app/game_host.h"

#include <algorithm>

#include "dov/dov.h"
#include "dov/text.h"
#include "game/kernel/options.h"
#include "platform/win32/user.h"
#include "app/game_host.h"
#include "host/input/input.h"
#include "host/machine/host.h"
#include "host/menus/menus.h"
#include "host/startup/pacing.h"
#include "host/startup/winmain.h"
#include "host/window/gm.h"

namespace vz::app {

StandIns::StandIns(bool test_card, int check_hold)
    : window::WindowSubsystems(&menus::WndProc), test_card_(test_card), check_hold_(check_hold) {}

// The qualifier matters: a bare reset_options() would name this method and call itself without
// end.
void StandIns::reset_options() { vz::reset_options(); }

// Diagonal colour bands that move one pixel a frame, a bar that sweeps across, and a caption.
void StandIns::draw_test_card(std::uint32_t frame) {
  DOVDC* dc = window::SysMemDC;
  if (!dc) return;
  ::DOV_makeCurrentDC(dc);
  const pixel_format_t& pf = __DOV_dc.pf;
  auto* base = static_cast<std::uint8_t*>(__DOV_dc.surface);
  const int pitch = __DOV_dc.mi.bytesPerLine;
  auto put = [&](int x, int y, int r, int g, int b) {
    reinterpret_cast<std::uint16_t*>(base + y * pitch)[x] = static_cast<std::uint16_t>(DOV_packColor(&pf, r, g, b));
  };
  // The bands take 256 colours: packed once each, not once a pixel.
  std::uint16_t band[256];
  for (int v = 0; v < 256; ++v) band[v] = static_cast<std::uint16_t>(DOV_packColor(&pf, v, 255 - v, (v * 2) & 0xFF));
  for (int y = 0; y < 240; ++y) {
    auto* row = reinterpret_cast<std::uint16_t*>(base + y * pitch);
    // The sum wraps at 256: pixel (200, 100) takes band 300 & 0xFF = 44 at frame 0 and band 45 at
    // frame 1, so the bands drift left.
    for (int x = 0; x < 320; ++x) row[x] = band[(static_cast<std::uint32_t>(x + y) + frame) & 0xFF];
  }
  int bar = static_cast<int>(frame % 320u);
  // The bar is cut at the right edge: at frame 310 it covers x 310-319 only.
  for (int y = 100; y < 140; ++y)
    for (int x = bar; x < std::min(bar + 16, 320); ++x) put(x, y, 255, 255, 255);
  DOV_setColor(DOV_packColor(&pf, 255, 255, 255));
  DOV_drawStrXY(8, 8, "VZ Quenary");
  DOV_drawStrXY(8, 224, "Esc quits, Alt+Enter full screen");
}

void StandIns::vz_main() {
  if (test_card_) {
    run_test_card();
  } else if (arena_ >= 0) {
    start_game_host();
    run_arena_view(arena_);
  } else if (arena_ == kArenaHashes) {
    start_game_host();
    // Set before the run, so the flag says the hashes were begun, not that they finished.
    hashes_ran_ = true;
    check_failures_ = run_arena_hashes(arena_pictures_);
  } else if (check_hold_ >= 0) {
    start_game_host();
    check_ran_ = true;
    check_failures_ = run_data_check(check_hold_);
  } else {
    app::vz_main();
  }
}

void StandIns::run_test_card() {
  std::uint32_t frame = 0;
  while (!exit_to_dos.get() && !bStartNetGame.get()) {
    // The pads are read as the frame pass will read them; Escape asks to close the window.
    input::StorePadData(input::PadRead());
    ++shell::FrameCountLogic;
    // A skipped pass draws and presents nothing, yet frame still advances, so the picture jumps
    // ahead instead of slowing down.
    if (shell::skip_cnt > 0) {
      --shell::skip_cnt;
    } else {
      draw_test_card(frame);
      ++shell::FrameCountGraphics;
      shell::WindowsBlt();
    }
    shell::event_wait(1);
    ++frame;
  }
}

}  // namespace vz::app
