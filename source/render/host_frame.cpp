/*
 * Ties the renderer to the program's pacing: HostSpriteDriver fills a set of hooks with the
 * shell's counters and calls, then hands them to SpriteDriver.
 */
#include "source/render/host_frame.h"

#include "source/machine/host.h"
#include "source/render/cells.h"
#include "source/render/vram.h"
#include "source/startup/pacing.h"
#include "source/startup/winmain.h"

namespace vz::render {

void StartRenderer(int bpp) {
  resolve_cells();
  ActualBPP = i16(bpp == 15 ? 15 : 16);
  ResetRenderer();
}

void HostSpriteDriver(DOVDC* memdc, std::function<u32()> pad_read) {
  FrameHooks h;
  h.PadRead = std::move(pad_read);
  h.SkipFrame = [] {
    // Each skipped frame uses up one count; while Ignore_skip_cnt is set, the count stays
    // untouched.
    if (!shell::skip_cnt || Ignore_skip_cnt.get()) return false;
    --shell::skip_cnt;
    return true;
  };
  h.Present = [] { shell::WindowsBlt(); };
  h.FrameDrawn = [] { ++shell::FrameCountGraphics; };
  h.EventWait = [] {
    ++shell::FrameCountLogic;
    shell::event_wait(1);
  };
  h.NetworkGame = [] { return shell::bNetWorkGame != 0; };
  SpriteDriver(memdc, h);
}

}  // namespace vz::render
