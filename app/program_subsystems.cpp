/*
 * Runs whatever the command line chose when the start-up reaches the game entry: the game itself,
 * or a developer run in its place. The arena hashes and the data check leave their outcome in the
 * ran flags and the failure count, which main() reads after WinMain returns. The test card has its
 * own small frame loop here, drawing into the window's memory surface and then presenting it.
 */
#include "app/program_subsystems.h"

#include <algorithm>
#include <utility>

#include "app/arena_view.h"
#include "app/data_check.h"
#include "app/game_host.h"
#include "dov/dov.h"
#include "dov/text.h"
#include "game/kernel/options.h"
#include "host/input/input.h"
#include "host/machine/host.h"
#include "host/menus/menus.h"
#include "host/startup/pacing.h"
#include "host/window/gm.h"
#include "platform/win32/user.h"

namespace vz::app {

ProgramSubsystems::ProgramSubsystems(RunChoice run)
    : window::WindowSubsystems(&menus::WndProc), run_(std::move(run)) {}

// The vz:: prefix reaches the free function; the bare name would find this member and call it
// without end.
void ProgramSubsystems::reset_options() { vz::reset_options(); }

// Diagonal colour bands that move one pixel a frame, a bar that sweeps across, and a caption.
void ProgramSubsystems::draw_test_card(std::uint32_t frame) {
  DOVDC* dc = window::state().SysMemDC;
  if (!dc) return;
  ::DOV_makeCurrentDC(dc);
  const pixel_format_t& pf = __DOV_dc.pf;
  // The pitch counts bytes, so a row is found on this byte pointer before the cast to 16-bit
  // pixels.
  auto* base = static_cast<std::uint8_t*>(__DOV_dc.surface);
  const int pitch = __DOV_dc.mi.bytesPerLine;
  auto put = [&](int x, int y, int r, int g, int b) {
    reinterpret_cast<std::uint16_t*>(base + y * pitch)[x] =
        static_cast<std::uint16_t>(DOV_packColor(&pf, r, g, b));
  };
  // The bands take 256 colours: packed once each, not once a pixel.
  std::uint16_t band[256];
  for (int v = 0; v < 256; ++v)
    band[v] = static_cast<std::uint16_t>(DOV_packColor(&pf, v, 255 - v, (v * 2) & 0xFF));
  for (int y = 0; y < 240; ++y) {
    auto* row = reinterpret_cast<std::uint16_t*>(base + y * pitch);
    // At frame 250 the pixel (10, 5) takes band 265 & 0xFF = 9.
    for (int x = 0; x < 320; ++x) row[x] = band[(static_cast<std::uint32_t>(x + y) + frame) & 0xFF];
  }
  // At frame 310 the bar covers only x 310 to 319: std::min keeps put() inside the row.
  int bar = static_cast<int>(frame % 320u);
  for (int y = 100; y < 140; ++y)
    for (int x = bar; x < std::min(bar + 16, 320); ++x) put(x, y, 255, 255, 255);
  DOV_setColor(DOV_packColor(&pf, 255, 255, 255));
  DOV_drawStrXY(8, 8, "VZ Quenary");
  DOV_drawStrXY(8, 224, "Esc quits, Alt+Enter full screen");
}

void ProgramSubsystems::vz_main() {
  switch (run_.mode) {
    case RunMode::test_card: run_test_card(); break;
    case RunMode::arena_view:
      start_game_host();
      run_arena_view(run_.arena);
      break;
    case RunMode::arena_hashes:
      start_game_host();
      hashes_ran_ = true;
      check_failures_ = run_arena_hashes(run_.arena_pictures);
      break;
    case RunMode::data_check:
      start_game_host();
      // Set before the run, so check_not_run() is true only when the program ended before reaching
      // this point.
      check_ran_ = true;
      check_failures_ = run_data_check(run_.check_hold);
      break;
    case RunMode::game: app::vz_main(); break;
  }
}

void ProgramSubsystems::run_test_card() {
  std::uint32_t frame = 0;
  while (!exit_to_dos.get() && !bStartNetGame.get()) {
    // The pads are read as the frame pass will read them; Escape asks to close the window.
    input::StorePadData(input::PadRead());
    ++shell::state().FrameCountLogic;
    if (shell::state().skip_cnt > 0) {
      --shell::state().skip_cnt;
    } else {
      draw_test_card(frame);
      ++shell::state().FrameCountGraphics;
      shell::WindowsBlt();
    }
    shell::event_wait(1);
    // Counted on undrawn passes too, so the picture keeps pace with the passes.
    ++frame;
  }
}

}  // namespace vz::app
