/*
 * Connects the services the game asks of its host to the input, render, sound and window code,
 * mostly by passing the call straight on. The exception is the frame pass, which takes the pads
 * first, then records them, then draws or skips, and finally waits for the next tick. vz_main
 * starts the renderer before it enters the game, whose frame passes draw with it.
 */
#include "source/app/game_host.h"

#include "game/kernel/frame.h"
#include "game/kernel/random.h"
#include "source/app/standins.h"
#include "source/data/heap.h"
#include "source/input/input.h"
#include "source/render/driver.h"
#include "source/render/vram.h"
#include "source/sound/sound.h"
#include "source/startup/pacing.h"
#include "source/window/gm.h"

namespace vz::app {

void GameHost::SpriteDriver() {
  sound::CloseFinishedStream();
  input::StorePadData(input::PadRead());
  // The seeds are noted on the first pass, after the pads are stored, because a replay puts them
  // back at this same point; moving either side would make the two runs differ.
  if (!started_) {
    started_ = true;
    if (recording_) recording_->start(FetchRand(), FetchRand2(), b1Butt.get());
  }
  if (recording_) recording_->frame(PadData.get());

  // A skipped pass drops only the picture: the logic count and the wait below still happen, so the
  // game keeps its speed. A nonzero Ignore_skip_cnt forces drawing and leaves the count as it is.
  if (shell::skip_cnt != 0 && Ignore_skip_cnt.get() == 0) {
    --shell::skip_cnt;
    render::SkippedFrame();
  } else {
    if (window::SysMemDC) render::DrawFrame(window::SysMemDC);
    ++shell::FrameCountGraphics;
    shell::WindowsBlt();
  }
  ++shell::FrameCountLogic;
  shell::event_wait(1);
}

void GameHost::ResetHeap() { data::ResetHeap(); }

void GameHost::ResetDisplaySystem() { render::ResetDisplaySystem(); }
void GameHost::InitPlayerVRAM() { render::InitPlayerVRAM(); }
void GameHost::GetPalette() { render::GetPalette(); }
void GameHost::PutPalette() { render::PutPalette(); }

i32 GameHost::VZPlaySound() { return sound::VZPlaySound(); }
void GameHost::StartDATrack(u32 track) { sound::StartDATrack(track); }
void GameHost::StartXAStream(u32 stream) { sound::StartXAStream(stream); }
u32 GameHost::AIL_stream_statusW() { return sound::AIL_stream_statusW(); }
u32 GameHost::AIL_redbook_statusW() { return sound::AIL_redbook_statusW(); }
void GameHost::AdjustSPUVolume() { sound::AdjustSPUVolume(); }
void GameHost::PauseAllSounds() { sound::PauseAllSounds(); }
void GameHost::ResumeAllSounds() { sound::ResumeAllSounds(); }
void GameHost::StopAllSounds() { sound::StopAllSounds(); }
void GameHost::ResetSoundMemory() { sound::ResetSoundMemory(); }

int vz_main() {
  render::StartRenderer(window::ActualBPP);
  warmset();
  return 1;
}

}  // namespace vz::app
