#include "source/app/game_host.h"

#include "game/kernel/frame.h"
#include "game/kernel/random.h"
#include "source/app/standins.h"
#include "source/data/heap.h"
#include "source/input/input.h"
#include "source/startup/pacing.h"

namespace vz::app {

void GameHost::SpriteDriver() {
  input::StorePadData(input::PadRead());
  if (!started_) {
    started_ = true;
    if (recording_) recording_->start(FetchRand(), FetchRand2(), b1Butt.get());
  }
  if (recording_) recording_->frame(PadData.get());

  if (shell::skip_cnt != 0 && Ignore_skip_cnt.get() == 0) {
    --shell::skip_cnt;
  } else {
    draw_display_objects();
    ++shell::FrameCountGraphics;
    shell::WindowsBlt();
  }
  ++shell::FrameCountLogic;
  shell::event_wait(1);
}

// The renderer's frame pass plugs in here.
void GameHost::draw_display_objects() { draw_kernel_status(PadData.get()); }

void GameHost::ResetHeap() { data::ResetHeap(); }

int vz_main() {
  warmset();
  return 1;
}

}  // namespace vz::app
